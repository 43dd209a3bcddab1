#pragma once
// Reading a frame drawn at 540 x 960 in canvas terms, and keeping it for a look
// when asked: VERDALUNE_SCREENSHOT_DIR=dir ./tests_templates

#include "engine/core/Color.h"
#include "engine/assets/Bitmap.h"
#include "engine/render/Png.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace Verdalune::Testing {

inline void Keep(const Engine::Bitmap& picture, const std::string& name) {
    if (const char* dir = std::getenv("VERDALUNE_SCREENSHOT_DIR")) {
        EXPECT_TRUE(Engine::SavePng(picture, (std::filesystem::path(dir) / name).string()));
    }
}

// The picture's pixel at a canvas point (x right, y down from the top).
inline Engine::Rgba At(const Engine::Bitmap& picture, float x, float y) {
    return picture.At(static_cast<int>(x * picture.width / 1080),
                      static_cast<int>(y * picture.height / 1920));
}

// The largest difference of one colour channel, in 0-255 steps.
inline int Distance(Engine::Rgba a, Engine::Color b) {
    const auto channel = [](std::uint8_t v, float f) {
        return std::abs(v - static_cast<int>(f * 255 + 0.5f));
    };
    return std::max({channel(a.r, b.r), channel(a.g, b.g), channel(a.b, b.b)});
}

} // namespace Verdalune::Testing

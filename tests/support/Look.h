#pragma once
// Looking at the screen in a test: the frames kept as pictures when asked for,
// colours compared, objects found by name anywhere under another.
//
//   VERDALUNE_SCREENSHOT_DIR=dir ./tests_templates   (then look at dir/*.png)

#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/assets/Bitmap.h"
#include "engine/render/Png.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Verdalune::Testing {

// Writes the picture into VERDALUNE_SCREENSHOT_DIR when it is set.
inline void Keep(const Engine::Bitmap& picture, const std::string& name) {
    if (const char* dir = std::getenv("VERDALUNE_SCREENSHOT_DIR")) {
        EXPECT_TRUE(Engine::SavePng(picture, (std::filesystem::path(dir) / name).string()));
    }
}

// The largest difference of a pixel's channels from a colour, 0..255.
inline int Distance(Engine::Rgba a, Engine::Color b) {
    const auto channel = [](std::uint8_t v, float f) {
        return std::abs(v - static_cast<int>(f * 255 + 0.5f));
    };
    return std::max({channel(a.r, b.r), channel(a.g, b.g), channel(a.b, b.b)});
}

// The first object named `name` under `under` (itself included), depth first.
inline Engine::GameObject* FindNamed(Engine::GameObject& under, std::string_view name) {
    if (under.name() == name) return &under;
    for (std::size_t i = 0; i < under.childCount(); ++i)
        if (Engine::GameObject* found = FindNamed(under.GetChild(i), name)) return found;
    return nullptr;
}
inline Engine::GameObject& Named(Engine::GameObject& under, std::string_view name) {
    Engine::GameObject* found = FindNamed(under, name);
    if (!found) throw std::runtime_error("no " + std::string(name) + " under " + under.Path());
    return *found;
}

} // namespace Verdalune::Testing

#pragma once
// Looking at the screen in a test: the frames kept as pictures when asked for,
// colours compared, objects found by name anywhere under another.
//
//   VERDALUNE_SCREENSHOT_DIR=dir ./tests_templates   (then look at dir/*.png)

#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/Vector2.h"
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

// The picture's pixel at a world point of the canvas (x right, y up).
inline Engine::Rgba AtWorld(const Engine::Bitmap& picture, Engine::Vector2 world) {
    return picture.At(static_cast<int>(world.x * picture.width / 1080),
                      static_cast<int>((1920 - world.y) * picture.height / 1920));
}
// How far a pixel is from grey.
inline int Colourfulness(Engine::Rgba a) { return std::max({a.r, a.g, a.b}) - std::min({a.r, a.g, a.b}); }
// Mean colourfulness over a box around a world point.
inline int Colourfulness(const Engine::Bitmap& picture, Engine::Vector2 at, float half) {
    int sum = 0, n = 0;
    for (float dy = -half; dy <= half; dy += 8)
        for (float dx = -half; dx <= half; dx += 8, ++n)
            sum += Colourfulness(AtWorld(picture, at + Engine::Vector2(dx, dy)));
    return sum / std::max(1, n);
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

#pragma once
// Playing the composed game's screen in a test as a player would: frames with
// the pointer's per-frame state renewed, taps where a player could reach an
// object, objects by their path, and the frame as a picture.
//
//   Testing::TestGame game;
//   game.Boot();
//   Testing::Screen screen(game);
//   screen.Tap(*screen.Find("Canvas/Root/PopUpController/NoteWindow/Card/CloseButton"));

#include "TestGame.h"
#include "engine/assets/Bitmap.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Pointer.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <string_view>

namespace Verdalune::Testing {

class Screen {
public:
    // Starts from a pointer at rest.
    explicit Screen(TestGame& game) : game_(game) { Rest(); }
    ~Screen() {
        if (game_.app.ActiveScene()) Rest();
    }
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    // One frame of 1/60 s; `input` feeds the pointer for it.
    void Frame(const std::function<void()>& input = {}) {
        Pointer().BeginFrame();
        if (input) input();
        game_.app.RunFixedFrame();
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            Frame();
    }
    void Seconds(double seconds) { Frames(static_cast<int>(std::ceil(seconds * 60 - 1e-9))); }

    // Press, one frame, release, one frame, at a canvas point (world units, y up).
    void TapAt(Engine::Vector2 point) {
        Frame([&] { Pointer().Press(point); });
        Frame([&] { Pointer().Release(point); });
    }
    // A finger's drag from `from` by `move` over ten frames, then a second for the
    // scroll to settle (world units, y up: a positive y moves content up).
    void Drag(Engine::Vector2 from, Engine::Vector2 move) {
        Frame([&] { Pointer().Press(from); });
        for (int i = 1; i <= 10; ++i)
            Frame([&] { Pointer().Move({from.x + move.x * i / 10, from.y + move.y * i / 10}); });
        const Engine::Vector2 to{from.x + move.x, from.y + move.y};
        Frame([&] { Pointer().Release(to); });
        Seconds(1);
    }
    // A tap where the object can be reached (visible, not covered); the point, or a
    // test failure and nothing when it cannot be tapped.
    std::optional<Engine::Vector2> Tap(Engine::GameObject& target) {
        const std::optional<Engine::Vector2> point = Engine::Canvas::FindTapPoint(target);
        if (!point) {
            ADD_FAILURE() << target.Path() << " cannot be tapped";
            return std::nullopt;
        }
        TapAt(*point);
        return point;
    }

    // An object by its path from the scene's root, or null.
    Engine::GameObject* Find(std::string_view path) const { return game_.app.ActiveScene()->Find(path); }

    // The last frame drawn (the game needs a headless renderer).
    Engine::Bitmap Picture() const {
        Engine::Renderer* renderer = game_.app.Renderer();
        return renderer ? renderer->Screenshot() : Engine::Bitmap{};
    }

    // The pointer of the scene on screen.
    Engine::Pointer& Pointer() const { return Engine::Pointer::Of(*game_.app.ActiveScene()); }

private:
    void Rest() {
        Pointer().Reset();
        Engine::Canvas::ResetPointerState(*game_.app.ActiveScene());
    }

    TestGame& game_;
};

} // namespace Verdalune::Testing

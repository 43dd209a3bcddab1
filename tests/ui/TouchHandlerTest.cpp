/*
 * Boots the test game, adds a button to its canvas and drives a simulated pointer frame by frame.
 * Each press must move the shared particle system to the pressed point and emit there, while the
 * button still gets its click.
 */
#include "ui/TouchHandler.h"

#include "../support/Screen.h"
#include "../support/TestGame.h"
#include "engine/ui/Button.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/RectTransform.h"
#include "templates/Kit.h"

#include <gtest/gtest.h>

using namespace Verdalune;
namespace Kit = Templates::Kit;

TEST(TouchHandler, APressAnywhereBurstsTheParticlesThereAlsoOnAButton) {
    Testing::TestGame game;
    game.Boot();
    Testing::Screen screen(game);
    Engine::GameObject& canvas = *screen.Find("Canvas");
    auto* touch = canvas.GetComponent<UI::TouchHandler>();
    // ASSERT leaves the test here on null, because the next statement dereferences touch.
    ASSERT_NE(touch, nullptr);
    Engine::ParticleSystem& particles = *touch->touchParticles;
    EXPECT_EQ(&particles.gameObject(), screen.Find("Canvas/TouchParticles"));

    Kit::LabeledButton button =
        Kit::LeafButton(*screen.Find("Canvas/Root"), "Grow", Kit::Place::TopLeft(100, 900, 400, 110), "Grow");
    int clicks = 0;
    Engine::Subscription counting = button.button.onClick.Subscribe([&clicks] { ++clicks; });
    screen.Frame();

    const Engine::Vector2 onButton = Kit::Rect(button.button.gameObject()).WorldRect().center();
    for (Engine::Vector2 point : {Engine::Vector2{900, 1800}, onButton, Engine::Vector2{40, 30}}) {
        screen.Seconds(1); // the last burst has faded
        // Starting from zero proves that the particles counted after the press come from this
        // press and not from the previous point.
        ASSERT_EQ(particles.particleCount(), 0);
        screen.Frame([&] { screen.Pointer().Press(point); });
        EXPECT_EQ(particles.transform().Position(), point);
        EXPECT_GT(particles.particleCount(), 0);
        screen.Frame([&] { screen.Pointer().Release(point); });
    }
    // Three taps were made but only the middle one was aimed at the button, so the count is 1.
    EXPECT_EQ(clicks, 1); // the burst does not take the tap

    // Holding or moving the pointer makes no new bursts.
    screen.Seconds(1);
    screen.Frame([&] { screen.Pointer().Press({500, 500}); });
    // The press itself bursts, so its particles must fade before a zero count can show that the
    // move added none.
    screen.Seconds(1);
    screen.Frame([&] { screen.Pointer().Move({520, 520}); });
    EXPECT_EQ(particles.particleCount(), 0);
    screen.Frame([&] { screen.Pointer().Release({520, 520}); });
    EXPECT_EQ(particles.particleCount(), 0);
}

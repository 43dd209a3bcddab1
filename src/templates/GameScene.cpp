#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "templates/GameTemplates.h"
#include "templates/Kit.h"
#include "ui/hint/HintLayer.h"
#include "ui/NameTip.h"
#include "ui/TouchHandler.h"

namespace Verdalune::Templates {

using namespace Engine;

namespace {

// A quick, light burst of leaf greens and sunny sparkles that falls a little.
void LeafBurst(ParticleSystem& particles) {
    ParticleSystem::Settings& s = particles.settings();
    s.burstCount = 16;
    s.lifetimeMin = 0.35f;
    s.lifetimeMax = 0.7f;
    s.speedMin = 140;
    s.speedMax = 420;
    s.sizeMin = 6;
    s.sizeMax = 15;
    s.gravity = -260;
    s.drag = 3.2f;
    s.spawnRadius = 10;
    s.colorA = Theme::Hex(0xB8E68C, 0.95f);
    s.colorB = Theme::Hex(0xFFE9A3, 0.95f);
    s.maxParticles = 240;
}

} // namespace

GameSceneObjects BuildGameScene(Scene& scene) {
    GameObject& screen = scene.CreateObject<RectTransform>("Canvas");
    Canvas& canvas = screen.AddComponent<Canvas>();

    Kit::Panel(screen, "Background", Kit::Place::Fill(), Theme::BackgroundLook).SetRaycastTarget(false);
    // Soft light falling through the canopy: (centre x, centre y, diameter). Each is the wide
    // soft shadow of a disc too faint to see.
    constexpr float glows[][3] = {{170, 260, 420}, {930, 600, 480}, {560, 1360, 640}, {120, 1720, 360}};
    for (const auto& [x, y, d] : glows) {
        Engine::Image& glow = Kit::Panel(screen, "Glow", Kit::Place::TopLeft(x - d / 2, y - d / 2, d, d),
                                         {Theme::GlowHaze, Theme::GlowHaze, d / 2});
        glow.SetShadow(Theme::Glow, d * 0.5f, {0, 0});
        glow.SetRaycastTarget(false);
    }

    GameObject& root = Kit::Box(screen, "Root", Kit::Place::Fill());
    // Hints outside the main panel (the story's) are drawn over the whole game's screen.
    root.AddComponent<UI::Hint::HintLayer>();

    // The name of what the pointer rests or holds on, over everything of the game.
    auto& names = screen.AddComponent<UI::NameTipLayer>();
    Engine::Image& tip = Kit::Panel(screen, "NameTip", Kit::Place::Centre(200, 72),
                                    {Theme::Plate, Theme::PlateLow, 36, true, Theme::WoodLight, 3});
    tip.SetRaycastTarget(false);
    names.bubble = &Kit::Rect(tip.gameObject());
    names.label = &Kit::Label(tip.gameObject(), "Name", Kit::Place::Fill(), "",
                              {Theme::TextBody, Theme::Cream, true, Theme::TextAlign::Center});
    names.label->SetWrap(false);
    tip.gameObject().SetActive(false);

    GameObject& burst = Kit::Box(screen, "TouchParticles", Kit::Place::Centre(10, 10));
    ParticleSystem& particles = burst.AddComponent<ParticleSystem>();
    LeafBurst(particles);
    auto& touch = screen.AddComponent<UI::TouchHandler>();
    touch.touchParticles = &particles;
    return {canvas, root.transform(), touch};
}

} // namespace Verdalune::Templates

/*
 * Spawns short-lived dots at random headings, moves them under drag and gravity, and draws them as
 * shrinking, fading circles. Emit appends to particles_, Simulate ages and removes entries, and
 * Draw only reads them. The random draws share one generator, so the same seed, settings and calls
 * repeat the same burst.
 */
#include "engine/ui/ParticleSystem.h"

#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>

namespace Verdalune::Engine {

float ParticleSystem::Random(float a, float b) {
    // The top 24 bits, so draws are the same on every platform.
    const float u = static_cast<float>(rng_() >> 8) / static_cast<float>(1u << 24);
    return a + (b - a) * u;
}

void ParticleSystem::Play() {
    playing_ = true;
    Emit(settings_.burstCount);
}

void ParticleSystem::Emit(int count) {
    const Vector2 origin = transform().Position();
    // Emits only into the room left: with 590 of 600 alive, a request for 24 yields 10. The inner
    // max keeps the upper bound at zero if maxParticles drops below the live count.
    count = std::clamp(count, 0, std::max(0, settings_.maxParticles - static_cast<int>(particles_.size())));
    const float twoPi = 6.2831853f;
    for (int i = 0; i < count; ++i) {
        const float angle = Random(0, twoPi);
        const float speed = Random(settings_.speedMin, settings_.speedMax);
        const float r = Random(0, settings_.spawnRadius);
        Particle p;
        // Offset and velocity share the angle, so a dot starts out moving straight away from the
        // origin.
        p.position = origin + Vector2{std::cos(angle) * r, std::sin(angle) * r};
        p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
        p.age = 0;
        p.life = Random(settings_.lifetimeMin, settings_.lifetimeMax);
        p.size = Random(settings_.sizeMin, settings_.sizeMax);
        const float t = Random(0, 1);
        const Color& a = settings_.colorA;
        const Color& b = settings_.colorB;
        p.color = {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
        particles_.push_back(p);
    }
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0) return;
    // Exponential decay makes drag independent of the frame rate: two half steps multiply to the
    // same factor as one whole step.
    const float keep = std::exp(-settings_.drag * dt);
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity = p.velocity * keep;
        p.velocity.y += settings_.gravity * dt;
        p.position += p.velocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });
    if (particles_.empty()) playing_ = false;
}

void ParticleSystem::Draw(const DrawContext& context) {
    const Color tint = DrawColor(context);
    for (const Particle& p : particles_) {
        const float t = p.age / p.life;
        // Halfway through life t is 0.5, so opacity and radius are both at 75%; towards the end
        // opacity nears 0 and radius nears half.
        const float fade = 1 - t * t;
        const float radius = p.size * (1 - 0.5f * t);
        Color c{p.color.r * tint.r, p.color.g * tint.g, p.color.b * tint.b, p.color.a * tint.a * fade};
        context.renderer->FillCircle(WorldToRender(p.position), radius, c);
    }
}

} // namespace Verdalune::Engine

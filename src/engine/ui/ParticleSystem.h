#pragma once
// Bursts of soft dots for touch feedback and announcements. Particles live in
// canvas world space: moving the system moves where the next ones start, not
// the ones already flying. Drawn by the canvas like any graphic.

#include "engine/core/Color.h"
#include "engine/ui/Graphic.h"

#include <cstdint>
#include <random>
#include <vector>

namespace Verdalune::Engine {

class ParticleSystem : public Graphic {
public:
    struct Settings {
        int burstCount = 24;           // particles emitted by Play()
        float lifetimeMin = 0.45f, lifetimeMax = 0.9f;
        float speedMin = 180, speedMax = 520; // units per second
        float sizeMin = 10, sizeMax = 26;     // radius
        float gravity = -600;                 // units per second squared (y up)
        float drag = 2.5f;                    // velocity lost per second, as a rate
        float spawnRadius = 8;
        Color colorA{0.98f, 0.95f, 0.7f, 1};
        Color colorB{0.62f, 0.9f, 0.55f, 1};
        int maxParticles = 600;
    };

    static constexpr std::uint32_t Kind = UiKind::ParticleSystem;
    using KindOf = ParticleSystem;
    ParticleSystem() {
        AddKind(Kind);
        raycastTarget_ = false;
    }

    Settings& settings() { return settings_; }
    // Emits one burst at the system's position.
    void Play();
    void Emit(int count);
    void Stop() { playing_ = false; }
    void Clear() { particles_.clear(); }
    bool IsPlaying() const { return playing_ || !particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    void Seed(std::uint32_t seed) { rng_.seed(seed); }

    // Advances the particles (Update does it each frame).
    void Simulate(float dt);
    void Update(float dt) override { Simulate(dt); }
    void Draw(const DrawContext& context) override;
    bool HitTest(Vector2) const override { return false; }

private:
    struct Particle {
        Vector2 position, velocity;
        float age, life, size;
        Color color;
    };
    float Random(float a, float b);

    Settings settings_;
    std::vector<Particle> particles_;
    std::mt19937 rng_{20240611u};
    bool playing_ = false;
};

} // namespace Verdalune::Engine

#pragma once
// Billboard particles: emitted at a rate (and on demand), they fly from the object along its forward
// axis within a cone, fall by gravity, and change colour and size over their life.
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/math/math.h"
#include "engine/render/image.h"
#include "engine/scene/component.h"

namespace moat {

class ParticleSystem : public Component {
public:
    ~ParticleSystem() override;

    struct Particle {
        Vec3 position;
        Vec3 velocity;
        float age = 0;
        float lifetime = 1;
        float size = 0.1f;
    };

    float duration = 5.0f;  // seconds of emission per cycle
    bool loop = true;
    bool playOnAwake = true;
    float startLifetime = 2.0f;
    float startSpeed = 1.0f;
    float startSize = 0.2f;
    Vec4 startColor{1, 1, 1, 1};
    // Colour over life as keys (life fraction 0..1, multiplier); empty keeps the start colour.
    std::vector<std::pair<float, Vec4>> colorOverLifetime;
    float endSizeFactor = 1.0f;   // size at death relative to the start size
    float rateOverTime = 10.0f;   // particles per second while emitting
    float gravityModifier = 0.0f; // times 9.81 m/s^2 downward
    float coneAngle = 25.0f;      // half angle of the emission cone, degrees
    float shapeRadius = 0.0f;     // particles start within this radius of the object
    int maxParticles = 1000;
    ImagePtr texture;             // null: a soft round dot
    bool additive = false;        // glowing sparks add light; smoke and dust blend
    bool useUnscaledTime = false;

    void play();
    // Stops emitting; the living particles finish their lives unless `clear`.
    void stop(bool clear = false);
    void clear() { m_particles.clear(); }
    void emit(int count);
    // From play() until stop(), or until a one-shot system has run its duration and its last particle
    // has died.
    bool isPlaying() const { return m_playing; }
    bool isEmitting() const { return m_emitting; }
    int particleCount() const { return static_cast<int>(m_particles.size()); }
    float playTime() const { return m_time; }
    const std::vector<Particle>& particles() const { return m_particles; }
    Vec4 colorAt(float lifeFraction) const;

    // Advances the simulation (the renderer calls it once a frame).
    void simulate(float dt);

protected:
    void awake() override;
    void onEnable() override;
    void onDisable() override;

private:
    friend class Renderer;
    float random01();
    void spawnOne();

    std::vector<Particle> m_particles;
    bool m_playing = false;
    bool m_emitting = false;
    float m_time = 0;
    float m_emitAccumulator = 0;
    uint64_t m_rng = 0;
    Renderer* m_service = nullptr;
};

}  // namespace moat

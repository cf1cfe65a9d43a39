#include "engine/render/particle_system.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/render/renderer.h"
#include "engine/scene/gameobject.h"

namespace moat {

ParticleSystem::~ParticleSystem() {
    if (m_service) m_service->detach(this);
}

void ParticleSystem::awake() {
    // Each system draws its own numbers so that effects never disturb the game's seeded sequence;
    // seeding from the creation index keeps runs repeatable.
    m_rng = 0x9E3779B97F4A7C15ull ^ (gameObject().creationIndex() * 0xBF58476D1CE4E5B9ull);
    if (m_rng == 0) m_rng = 1;
}

void ParticleSystem::onEnable() {
    if (auto* r = engine().findService<Renderer>()) r->attach(this);
    if (playOnAwake) play();
}

void ParticleSystem::onDisable() {
    if (m_service) m_service->detach(this);
    // A hidden effect does not go on behind the player's back: showing it again starts afresh.
    m_particles.clear();
    m_playing = m_emitting = false;
}

float ParticleSystem::random01() {
    m_rng ^= m_rng << 13;
    m_rng ^= m_rng >> 7;
    m_rng ^= m_rng << 17;
    return static_cast<float>((m_rng >> 40) & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
}

void ParticleSystem::play() {
    if (!m_playing) {
        m_time = 0;
        m_emitAccumulator = 0;
    }
    m_playing = true;
    m_emitting = true;
}

void ParticleSystem::stop(bool clearParticles) {
    m_playing = false;
    m_emitting = false;
    if (clearParticles) m_particles.clear();
}

void ParticleSystem::emit(int count) {
    for (int i = 0; i < count; i++) spawnOne();
}

void ParticleSystem::spawnOne() {
    if (static_cast<int>(m_particles.size()) >= maxParticles) return;
    const Transform& t = transform();
    // A direction inside the cone around forward, uniform over the cap's area.
    float cosMax = std::cos(std::clamp(coneAngle, 0.0f, 180.0f) * kDeg2Rad);
    float z = 1.0f - random01() * (1.0f - cosMax);
    float phi = random01() * 2.0f * kPi;
    float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    Vec3 local{r * std::cos(phi), r * std::sin(phi), z};
    Particle p;
    Vec3 offset{0, 0, 0};
    if (shapeRadius > 0) {
        float rr = shapeRadius * std::sqrt(random01());
        float a = random01() * 2.0f * kPi;
        offset = t.rotation() * Vec3(rr * std::cos(a), rr * std::sin(a), 0);
    }
    p.position = t.position() + offset;
    p.velocity = t.rotation() * local * startSpeed;
    p.lifetime = std::max(1e-3f, startLifetime);
    p.size = startSize;
    m_particles.push_back(p);
}

Vec4 ParticleSystem::colorAt(float f) const {
    if (colorOverLifetime.empty()) return startColor;
    f = clamp01(f);
    const auto& keys = colorOverLifetime;
    if (f <= keys.front().first) return startColor * keys.front().second;
    for (size_t i = 1; i < keys.size(); i++) {
        if (f <= keys[i].first) {
            float span = keys[i].first - keys[i - 1].first;
            float k = span > 0 ? (f - keys[i - 1].first) / span : 1.0f;
            return startColor * glm::mix(keys[i - 1].second, keys[i].second, k);
        }
    }
    return startColor * keys.back().second;
}

void ParticleSystem::simulate(float dt) {
    if (dt < 0) dt = 0;
    // Age and move the living ones.
    const Vec3 g = Vec3(0, -9.81f, 0) * gravityModifier;
    for (Particle& p : m_particles) {
        p.age += dt;
        p.velocity += g * dt;
        p.position += p.velocity * dt;
        float f = clamp01(p.age / p.lifetime);
        p.size = startSize * glm::mix(1.0f, endSizeFactor, f);
    }
    m_particles.erase(std::remove_if(m_particles.begin(), m_particles.end(),
                                     [](const Particle& p) { return p.age >= p.lifetime; }),
                      m_particles.end());
    if (!m_emitting) {
        // A finished one-shot system stops playing with its last particle.
        if (m_particles.empty()) m_playing = false;
        return;
    }
    // Emit over the part of the frame that falls inside the cycle.
    float emitTime = dt;
    m_time += dt;
    if (!loop && m_time >= duration) {
        emitTime = std::max(0.0f, dt - (m_time - duration));
        m_emitting = false;
    } else if (loop && duration > 0 && m_time >= duration) {
        m_time = std::fmod(m_time, duration);
    }
    m_emitAccumulator += emitTime * std::max(0.0f, rateOverTime);
    while (m_emitAccumulator >= 1.0f) {
        m_emitAccumulator -= 1.0f;
        spawnOne();
    }
}

}  // namespace moat

/*
 * Timed removal in three forms: a sequence started on each enable, a per-frame count reset on each
 * enable, and a delayed destroy requested once at start. The first two hide the object and run
 * again at its next showing; the last is final.
 */
#include "game/props/self_disable.h"

#include "engine/render/particle_system.h"
#include "engine/scene/gameobject.h"
#include "engine/time/time.h"
#include "engine/scene/scene.h"

namespace moat {

void disableScript::onEnable() { startSequence(hideLater(), "hideLater"); }

Sequence disableScript::hideLater() {
    co_await wait(time);
    gameObject().setActive(false);
}

void disablescript3::onEnable() { startSequence(hideLater(), "hideLater"); }

Sequence disablescript3::hideLater() {
    co_await wait(time);
    gameObject().setActive(false);
}

void PlayingRadioDisable::onEnable() { startSequence(hideLater(), "hideLater"); }

Sequence PlayingRadioDisable::hideLater() {
    co_await wait(time);
    gameObject().setActive(false);
}

void disableScript2::onEnable() {
    timer = true;
    time = 0;
}

void disableScript2::update() {
    if (!timer) return;
    // The float member time hides the inherited time() here, so the clock has to be named through
    // Behaviour.
    time += Behaviour::time().deltaTime();
    if (time >= kSeconds) gameObject().setActive(false);
}

void SteamTimer::onEnable() { steamTimer = 0; }

void SteamTimer::update() {
    steamTimer += time().deltaTime();
    if (steamTimer >= kSeconds) {
        steamTimer = 0;
        gameObject().setActive(false);
    }
}

void DestroyText::start() { scene().destroy(&gameObject(), kSeconds); }

void destroyInSeconds::start() { scene().destroy(&gameObject(), kSeconds); }

void DestroyParticleScript::start() {
    const ParticleSystem* ps = getComponent<ParticleSystem>();
    if (!ps) return;
    // The last particle may be born just as emission ends: a duration of 2 and a lifetime of 1.5
    // give 3.5 s.
    scene().destroy(&gameObject(), static_cast<double>(ps->duration) + ps->startLifetime);
}

}  // namespace moat

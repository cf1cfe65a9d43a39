#include "game/frontend/start_trailer.h"

#include "engine/scene/gameobject.h"
#include "engine/time/time.h"

namespace moat {

void StartTrailer::start() { startSequence(slowShot(), "StartTrailer.slowShot"); }

Sequence StartTrailer::slowShot() {
    m_slow = true;
    time().setTimeScale(kSlowScale);
    co_await wait(kSlowFor);
    m_slow = false;
    time().setTimeScale(1);
    if (GameObject* c = Cam2.get()) c->setActive(true);
    if (GameObject* c = Cam1.get()) c->setActive(false);
}

void StartTrailer::onDisable() {
    // Hiding the object (or leaving the scene) ends the shot early: the slowed clock must not outlive
    // it, or the next scene would crawl at 0.13 for good.
    if (!m_slow) return;
    m_slow = false;
    time().setTimeScale(1);
}

}  // namespace moat

/*
 * Keeps m_live in step with the awake, enabled, destroyed and hierarchy flags, and calls onEnable
 * or onDisable only when the result changes.
 */
#include "engine/scene/component.h"

#include "engine/core/engine.h"

namespace moat {

Time& Component::time() const { return m_engine->time(); }
Scene& Component::scene() const { return m_engine->scene(); }
Prefs& Component::prefs() const { return m_engine->prefs(); }
Random& Component::random() const { return m_engine->random(); }
App& Component::app() const { return m_engine->app(); }
Trace& Component::trace() const { return m_engine->trace(); }

void Component::setEnabled(bool e) {
    if (m_enabled == e) return;
    m_enabled = e;
    refreshLive(false);
}

void Component::callAwake() {
    if (m_awoken || m_pendingDestroy) return;
    // Set before awake() so that re-entry can't run it twice.
    m_awoken = true;
    awake();
    refreshLive(false);
}

void Component::refreshLive(bool hiding) {
    (void)hiding;
    bool target = m_awoken && m_enabled && !m_pendingDestroy && m_gameObject->activeInHierarchy();
    if (target == m_live) return;
    // Stored before the hooks, so a setEnabled(false) inside onEnable sees a live component and
    // runs onDisable at once.
    m_live = target;
    if (target) {
        onEnable();
        if (auto* b = dynamic_cast<Behaviour*>(this); b && !b->m_started) m_engine->queueStart(b);
    } else {
        onDisable();
    }
}

}  // namespace moat

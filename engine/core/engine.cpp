#include "engine/core/engine.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace moat {

Engine::Engine(EngineConfig config)
    : m_prefs(std::make_unique<Prefs>(config.prefsFolder, &m_trace)),
      m_random(config.seed),
      m_scheduler(m_time, m_trace),
      m_scene(*this) {
    m_app.setHeadless(config.headless);
    m_trace.setClock([this] { return m_time.frameCount(); }, [this] { return m_time.frameTime(); });
}

Engine::~Engine() = default;

void Engine::missingService(const char* name) {
    std::fprintf(stderr, "moathouse: internal error: engine service %s was never added\n", name);
    std::abort();
}

size_t Engine::nextServiceSlot() {
    static std::atomic<size_t> next{0};
    return next++;
}

void Engine::sortServices() {
    m_phaseOrder.clear();
    for (auto& s : m_services) m_phaseOrder.push_back(s.get());
    std::stable_sort(m_phaseOrder.begin(), m_phaseOrder.end(),
                     [](Service* a, Service* b) { return a->order() < b->order(); });
}

void Engine::behaviourCreated(Behaviour* b) { m_behaviours.push_back(b); }

void Engine::behaviourDestroyed(Behaviour* b) {
    // Usually the newest ones go first (clones, markers): search from the back.
    for (size_t i = m_behaviours.size(); i-- > 0;) {
        if (m_behaviours[i] == b) {
            m_behaviours[i] = nullptr;
            m_behavioursDirty = true;
            break;
        }
    }
    for (auto& p : m_pendingStart) {
        if (p == b) p = nullptr;
    }
}

void Engine::queueStart(Behaviour* b) {
    if (b->m_startQueued || b->m_started) return;
    b->m_startQueued = true;
    m_pendingStart.push_back(b);
}

void Engine::runPendingStarts() {
    if (m_pendingStart.empty()) return;
    std::vector<Behaviour*> batch;
    batch.swap(m_pendingStart);
    for (Behaviour*& b : batch) {
        if (!b) continue;
        if (!b->isActiveAndEnabled()) continue;  // waits until it is live again
        b->m_started = true;
        b->m_startQueued = false;
        b->start();
        b = nullptr;
    }
    // Keep the ones still waiting (and any queued by the starts above, already in m_pendingStart).
    for (Behaviour* b : batch) {
        if (b) m_pendingStart.push_back(b);
    }
}

void Engine::compactBehaviours() {
    if (!m_behavioursDirty) return;
    m_behavioursDirty = false;
    m_behaviours.erase(std::remove(m_behaviours.begin(), m_behaviours.end(), nullptr), m_behaviours.end());
}

// The frame. Each phase runs over what existed when it began: objects and behaviours created during a
// phase join the next one, and destruction waits for phase 8.
void Engine::frame(double realDelta) {
    // 1. Input: the clock advances, objects built since the last frame wake, platform events become
    //    pointer, key and pad states and the UI delivers its pointer events.
    m_time.beginFrame(realDelta);
    m_scene.flushAwakes();
    eachService([](Service& s) { s.onInput(); });

    // 2. Fixed steps of 0.02 s, as many as the scaled time allows (at most 8): starts, fixedUpdate,
    //    the simulation and its trigger and contact events, then sequences waiting for a fixed step.
    const int steps = m_time.fixedStepsDue();
    for (int i = 0; i < steps; i++) {
        m_time.enterFixedStep();
        m_scene.flushAwakes();
        runPendingStarts();
        const size_t n = m_behaviours.size();
        for (size_t k = 0; k < n; k++) {
            Behaviour* b = m_behaviours[k];
            if (b && b->isActiveAndEnabled()) b->fixedUpdate();
        }
        m_scene.flushAwakes();
        eachService([](Service& s) { s.onFixedStep(); });
        m_scheduler.resumeFixedStep();
        m_time.exitFixedStep();
    }

    // 3. Starts not yet run, then update() in creation order.
    m_scene.flushAwakes();
    runPendingStarts();
    {
        const size_t n = m_behaviours.size();
        for (size_t k = 0; k < n; k++) {
            Behaviour* b = m_behaviours[k];
            if (b && b->isActiveAndEnabled()) b->update();
        }
    }

    // 4. Timed sequences resume, then delay and repeat timers, then delayed destruction comes due.
    m_scene.flushAwakes();
    m_scheduler.resumeFrame();
    m_scheduler.runTimers();
    m_scene.tickDelayedDestroys(m_time.frameTime());

    // 5. Navigation agents move their objects; animations advance, sample and fire their events.
    m_scene.flushAwakes();
    eachService([](Service& s) { s.onAnimate(); });

    // 6. lateUpdate() of behaviours that have started, then UI tweens and audio sources following
    //    their objects.
    {
        const size_t n = m_behaviours.size();
        for (size_t k = 0; k < n; k++) {
            Behaviour* b = m_behaviours[k];
            if (b && b->m_started && b->isActiveAndEnabled()) b->lateUpdate();
        }
    }
    m_scene.flushAwakes();
    eachService([](Service& s) { s.onLateFrame(); });

    // 7. Drawing: cameras by depth, then the UI. Headless runs skip it.
    if (!m_app.headless()) eachService([](Service& s) { s.onDraw(); });

    // 8. End of frame: queued destruction is flushed, then a requested scene load is carried out.
    eachService([](Service& s) { s.onEndFrame(); });
    m_scene.flushDestroyed();
    compactBehaviours();
    if (!m_app.pendingScene().empty()) {
        std::string name = m_app.pendingScene();
        m_app.clearPending();
        loadSceneNow(name);
    }
}

bool Engine::loadSceneNow(const std::string& name) {
    const SceneBuilder* builder = m_app.builder(name);
    if (!builder) return false;
    SceneBuilder build = *builder;  // the builder may register scenes
    eachService([](Service& s) { s.onSceneUnloading(); });
    m_scene.unloadActive();
    compactBehaviours();
    m_trace.emit(TraceCat::Scene, [&] { return TraceData().field("event", "load").field("name", name); });
    m_scene.beginScene(name);
    {
        Scene::BuildScope scope(m_scene);
        build(*this);
    }
    eachService([](Service& s) { s.onSceneLoaded(); });
    return true;
}

void Engine::runFor(double seconds, double dt) {
    double end = m_time.unscaledTime() + seconds - 1e-9;
    while (m_time.unscaledTime() < end && !m_app.quitRequested()) frame(dt);
}

}  // namespace moat

#pragma once
// The engine: owns the scene, the clocks, the sequences, the stored settings and every service, and
// runs the frame function. Several engines can live side by side (tests); nothing is global.
#include <cstdint>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/app.h"
#include "engine/core/random.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/scene.h"
#include "engine/sequence/sequence.h"
#include "engine/time/time.h"
#include "engine/trace/trace.h"

namespace moat {

// A service takes part in the phases of the frame. Services run in the order of `order()` within
// each phase (lower first), then in the order they were added.
class Service {
public:
    virtual ~Service() = default;
    virtual int order() const { return 0; }
    virtual void onInput() {}                  // phase 1
    virtual void onFixedStep() {}              // phase 2, after fixedUpdate: simulate, deliver events
    virtual void onAnimate() {}                // phase 5: agents, animations
    virtual void onLateFrame() {}              // phase 6, after lateUpdate: tweens, audio follow
    virtual void onDraw() {}                   // phase 7 (not headless)
    virtual void onEndFrame() {}               // phase 8, before destruction is flushed
    virtual void onSceneUnloading() {}         // before a scene's objects go
    virtual void onSceneLoaded() {}            // after a scene was built (bake, etc.)

protected:
    Engine* m_engine = nullptr;
    friend class Engine;
};

struct EngineConfig {
    uint64_t seed = 1;
    std::string prefsFolder;  // empty: settings in memory only
    bool headless = true;
};

class Engine {
public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Time& time() { return m_time; }
    Scene& scene() { return m_scene; }
    Prefs& prefs() { return *m_prefs; }
    Random& random() { return m_random; }
    App& app() { return m_app; }
    Trace& trace() { return m_trace; }
    Scheduler& scheduler() { return m_scheduler; }
    Registry& registry() { return m_registry; }

    template <class T, class... Args>
    T& addService(Args&&... args) {
        auto s = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *s;
        s->m_engine = this;
        const size_t slot = serviceSlot<T>();
        if (m_serviceSlots.size() <= slot) m_serviceSlots.resize(slot + 1, nullptr);
        m_serviceSlots[slot] = s.get();
        m_services.push_back(std::move(s));
        sortServices();
        return ref;
    }
    template <class T>
    T* findService() const {
        const size_t slot = serviceSlot<T>();
        return slot < m_serviceSlots.size() ? static_cast<T*>(m_serviceSlots[slot]) : nullptr;
    }
    // The service; aborts with a message if it was never added (a wiring fault, not a game state).
    template <class T>
    T& service() const {
        T* s = findService<T>();
        if (!s) missingService(typeid(T).name());
        return *s;
    }

    // One frame of `realDelta` seconds of wall-clock time.
    void frame(double realDelta);
    // Loads a scene at once (start-up and tests); in play, App::loadScene defers to the frame's end.
    bool loadSceneNow(const std::string& name);
    // Runs frames of `dt` until `seconds` of unscaled time have passed (tests and headless runs).
    void runFor(double seconds, double dt = 1.0 / 60.0);

    // Engine side, for the scene.
    void behaviourCreated(Behaviour* b);
    void behaviourDestroyed(Behaviour* b);
    void queueStart(Behaviour* b);

private:
    [[noreturn]] static void missingService(const char* name);
    void sortServices();
    void runPendingStarts();
    template <class F>
    void eachService(F&& f) {
        for (Service* s : m_phaseOrder) f(*s);
    }
    void compactBehaviours();

    Registry m_registry;  // first: everything below may hold handles into it
    Time m_time;
    Trace m_trace;
    std::unique_ptr<Prefs> m_prefs;
    Random m_random;
    App m_app;
    Scheduler m_scheduler;
    std::vector<std::unique_ptr<Service>> m_services;
    std::vector<Service*> m_phaseOrder;
    // Services by the slot of their type: components look their services up every step, and a map
    // keyed by type hashes and compares type names on each look.
    static size_t nextServiceSlot();
    template <class T>
    static size_t serviceSlot() {
        static const size_t slot = nextServiceSlot();
        return slot;
    }
    std::vector<Service*> m_serviceSlots;
    std::vector<Behaviour*> m_behaviours;  // creation order; nulls are compacted at the frame's end
    std::vector<Behaviour*> m_pendingStart;
    bool m_behavioursDirty = false;
    Scene m_scene;  // last: destroyed first, while the services and the lists above still exist
};

}  // namespace moat

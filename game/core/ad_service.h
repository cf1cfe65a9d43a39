#pragma once
// Interstitial ads, as the game uses them: load one, ask whether one is ready, show it, and hear what
// happened. The game pauses (time scale 0) while an ad shows and resumes when it reports closed or a
// failure, so every implementation must report one of those for each show, however it ends.
//
// Listeners hold a Subscription: dropping it (or destroying its owner) disconnects, so a behaviour
// that goes with its scene never hears an event after it is gone.
//
// The engine finds services by their exact class, so an implementation is added with
// addAdService<Impl>(engine) and found by findAdService(engine) whatever its class.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/app/engine.h"

namespace moat {

enum class AdEvent : uint8_t { Ready, FailedToLoad, Opened, Clicked, Shown, FailedToShow, Closed };

const char* adEventName(AdEvent e);

class AdService : public Service {
public:
    using Listener = std::function<void(AdEvent)>;

    // Move-only; disconnects when destroyed or reset. Outliving the service is harmless.
    class Subscription {
    public:
        Subscription() = default;
        Subscription(Subscription&& o) noexcept;
        Subscription& operator=(Subscription&& o) noexcept;
        Subscription(const Subscription&) = delete;
        Subscription& operator=(const Subscription&) = delete;
        ~Subscription() { reset(); }
        void reset();
        bool connected() const;

    private:
        friend class AdService;
        struct Table;
        Subscription(std::weak_ptr<Table> table, uint64_t id) : m_table(std::move(table)), m_id(id) {}
        std::weak_ptr<Table> m_table;
        uint64_t m_id = 0;
    };

    AdService();
    ~AdService() override;

    virtual void loadInterstitial() = 0;
    virtual bool isInterstitialReady() const = 0;
    virtual void showInterstitial() = 0;

    [[nodiscard]] Subscription subscribe(Listener listener);
    size_t listenerCount() const;

protected:
    // Tells every listener; a listener may subscribe or unsubscribe while being told.
    void emit(AdEvent e);

private:
    std::shared_ptr<Subscription::Table> m_table;
};

// Serves no real ads: loading makes one ready at once, and showing it reports it opened, shown and
// closed before returning, so the game pauses for no time at all. Showing with none ready reports a
// failure to show.
class HouseAdService : public AdService {
public:
    void loadInterstitial() override;
    bool isInterstitialReady() const override { return m_ready; }
    void showInterstitial() override;

private:
    bool m_ready = false;
};

// For tests and scripted runs: readiness is set by hand, and what a show does is chosen in advance;
// events can also be fired later, as a real network ad would.
class ScriptedAdService : public AdService {
public:
    enum class OnShow : uint8_t {
        Hold,          // reports opened and shown; the closing event is fired later by hand
        CloseAtOnce,   // reports opened, shown and closed before returning
        FailAtOnce,    // reports failed-to-show before returning
    };
    bool ready = false;            // what isInterstitialReady() answers
    bool readyOnLoad = false;      // a load makes it ready (and reports Ready)
    bool consumeOnShow = true;     // a show uses the ready ad up
    OnShow onShow = OnShow::Hold;
    int loads = 0;
    int shows = 0;
    std::vector<AdEvent> fired;    // every event reported, in order

    void loadInterstitial() override;
    bool isInterstitialReady() const override { return ready; }
    void showInterstitial() override;
    void fire(AdEvent e);
};

namespace detail {
struct AdServiceLink : Service {
    AdService* target = nullptr;
    explicit AdServiceLink(AdService* t) : target(t) {}
};
}  // namespace detail

template <class Impl, class... Args>
Impl& addAdService(Engine& engine, Args&&... args) {
    Impl& impl = engine.addService<Impl>(std::forward<Args>(args)...);
    engine.addService<detail::AdServiceLink>(&impl);
    return impl;
}

// Null when the program added no ad service (the game then shows no ads and never pauses for one).
inline AdService* findAdService(const Engine& engine) {
    auto* link = engine.findService<detail::AdServiceLink>();
    return link ? link->target : nullptr;
}

}  // namespace moat

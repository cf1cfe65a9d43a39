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
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"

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

    // Start-up and privacy. The game tells the consent answer before it initialises (a first launch
    // waits for the player's answer), and tells it again whenever the player changes it. The base
    // keeps what it was told, which is all an offline service needs.
    virtual void setConsent(bool consent) { m_consent = consent ? 1 : 0; }
    virtual void setMetaData(const std::string& key, const std::string& value) { m_metaData[key] = value; }
    virtual void initialize(const std::string& appKey) {
        m_appKey = appKey;
        m_initialized = true;
    }
    virtual void setApplicationPaused(bool paused) { m_appPaused = paused; }
    virtual std::string advertiserId() const { return {}; }

    bool initialized() const { return m_initialized; }
    const std::string& appKey() const { return m_appKey; }
    // -1 never told, 0 refused, 1 given.
    int consent() const { return m_consent; }
    std::string metaData(const std::string& key) const {
        auto it = m_metaData.find(key);
        return it == m_metaData.end() ? std::string() : it->second;
    }
    bool applicationPaused() const { return m_appPaused; }

protected:
    // Tells every listener; a listener may subscribe or unsubscribe while being told.
    void emit(AdEvent e);

private:
    std::shared_ptr<Subscription::Table> m_table;
    std::map<std::string, std::string> m_metaData;
    std::string m_appKey;
    int m_consent = -1;
    bool m_initialized = false;
    bool m_appPaused = false;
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

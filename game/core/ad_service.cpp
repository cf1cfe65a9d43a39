/*
 * Keeps a table of listeners for ad events and tells them what happens, with one service that
 * plays a whole ad within a single call and one steered by its public fields. subscribe() adds an
 * entry and returns a Subscription that knows it by weak pointer and id, so once the service and
 * its table are gone the lock fails and a reset touches nothing. Both services update their
 * readiness before reporting it, so a listener that asks or loads again from inside an event sees
 * the new state.
 */
#include "game/core/ad_service.h"

#include <algorithm>
#include <utility>

namespace moat {

struct AdService::Subscription::Table {
    struct Entry {
        uint64_t id;
        // Shared, so emit()'s copy of the entries keeps a listener alive while it runs, even if it
        // drops its own subscription.
        std::shared_ptr<Listener> fn;
    };
    std::vector<Entry> entries;
    // Starts at 1 because 0 is the id of an empty Subscription and must match no entry.
    uint64_t nextId = 1;
};

const char* adEventName(AdEvent e) {
    switch (e) {
        case AdEvent::Ready: return "ready";
        case AdEvent::FailedToLoad: return "failedToLoad";
        case AdEvent::Opened: return "opened";
        case AdEvent::Clicked: return "clicked";
        case AdEvent::Shown: return "shown";
        case AdEvent::FailedToShow: return "failedToShow";
        case AdEvent::Closed: return "closed";
    }
    return "?";
}

AdService::Subscription::Subscription(Subscription&& o) noexcept
    : m_table(std::move(o.m_table)), m_id(std::exchange(o.m_id, 0)) {}

AdService::Subscription& AdService::Subscription::operator=(Subscription&& o) noexcept {
    if (this != &o) {
        // Disconnects the listener held so far; overwriting the id first would leave its entry
        // with nothing to remove it.
        reset();
        m_table = std::move(o.m_table);
        m_id = std::exchange(o.m_id, 0);
    }
    return *this;
}

void AdService::Subscription::reset() {
    if (auto table = m_table.lock()) {
        auto& e = table->entries;
        e.erase(std::remove_if(e.begin(), e.end(), [&](const Table::Entry& x) { return x.id == m_id; }), e.end());
    }
    m_table.reset();
    m_id = 0;
}

bool AdService::Subscription::connected() const {
    auto table = m_table.lock();
    if (!table) return false;
    return std::any_of(table->entries.begin(), table->entries.end(),
                       [&](const Table::Entry& x) { return x.id == m_id; });
}

AdService::AdService() : m_table(std::make_shared<Subscription::Table>()) {}
AdService::~AdService() = default;

AdService::Subscription AdService::subscribe(Listener listener) {
    const uint64_t id = m_table->nextId++;
    m_table->entries.push_back({id, std::make_shared<Listener>(std::move(listener))});
    return Subscription(m_table, id);
}

size_t AdService::listenerCount() const { return m_table->entries.size(); }

void AdService::emit(AdEvent e) {
    // A copy: a listener may subscribe or drop its subscription while it is being told. One that was
    // dropped by an earlier listener of the same event is skipped.
    const auto snapshot = m_table->entries;
    for (const auto& entry : snapshot) {
        const auto& live = m_table->entries;
        // With A, B and C subscribed, if A drops B and adds D, then C is told next and D first
        // hears the following event.
        const bool stillThere = std::any_of(live.begin(), live.end(), [&](const auto& x) { return x.id == entry.id; });
        if (stillThere) (*entry.fn)(e);
    }
    // Traced after the listeners, so an event emitted from inside a listener is traced before the
    // one that led to it.
    if (m_engine)
        m_engine->trace().emit(TraceCat::Game, [&] { return TraceData().field("event", "ad").field("what", adEventName(e)); });
}

void HouseAdService::loadInterstitial() {
    if (m_ready) return;
    m_ready = true;
    emit(AdEvent::Ready);
}

void HouseAdService::showInterstitial() {
    if (!m_ready) {
        emit(AdEvent::FailedToShow);
        return;
    }
    // Cleared before the events: a listener that loads again on Closed makes the next ad ready,
    // and clearing afterwards would lose it.
    m_ready = false;
    emit(AdEvent::Opened);
    emit(AdEvent::Shown);
    emit(AdEvent::Closed);
}

void ScriptedAdService::loadInterstitial() {
    loads++;
    if (readyOnLoad && !ready) {
        ready = true;
        fire(AdEvent::Ready);
    }
}

void ScriptedAdService::showInterstitial() {
    shows++;
    switch (onShow) {
        // Returns before the ready ad is used up, so a failed show leaves ready as it was.
        case OnShow::FailAtOnce: fire(AdEvent::FailedToShow); return;
        case OnShow::Hold:
        case OnShow::CloseAtOnce: break;
    }
    if (consumeOnShow) ready = false;
    fire(AdEvent::Opened);
    fire(AdEvent::Shown);
    if (onShow == OnShow::CloseAtOnce) fire(AdEvent::Closed);
}

void ScriptedAdService::fire(AdEvent e) {
    // Recorded before the listeners run, so events they cause come later in the list.
    fired.push_back(e);
    emit(e);
}

}  // namespace moat

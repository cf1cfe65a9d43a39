#pragma once
// Listener lists for UI events (click, value changed). A listener added with an owner is skipped and
// dropped once that owner is destroyed, so a behaviour that goes before its button leaves nothing
// dangling behind. Listeners may add or remove listeners while the event runs: the event calls the
// list as it was when it started.
#include <functional>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace moat {

template <class... Args>
class UIEvent {
public:
    using Fn = std::function<void(Args...)>;

    int addListener(Fn fn) { return add(nullptr, std::move(fn)); }
    int addListener(const Component* owner, Fn fn) { return add(owner, std::move(fn)); }
    void removeListener(int id) {
        for (auto it = m_listeners.begin(); it != m_listeners.end(); ++it) {
            if (it->id == id) {
                m_listeners.erase(it);
                return;
            }
        }
    }
    void removeAllListeners() { m_listeners.clear(); }
    size_t listenerCount() const { return m_listeners.size(); }

    void invoke(Args... args) {
        std::vector<Entry> now = m_listeners;
        bool stale = false;
        for (Entry& e : now) {
            if (e.owned && !e.owner) {
                stale = true;
                continue;
            }
            e.fn(args...);
        }
        if (stale) {
            std::erase_if(m_listeners, [](const Entry& e) { return e.owned && !e.owner; });
        }
    }

private:
    struct Entry {
        int id;
        bool owned;
        Ref<Component> owner;
        Fn fn;
    };
    int add(const Component* owner, Fn fn) {
        int id = ++m_nextId;
        m_listeners.push_back(Entry{id, owner != nullptr, Ref<Component>(const_cast<Component*>(owner)), std::move(fn)});
        return id;
    }
    std::vector<Entry> m_listeners;
    int m_nextId = 0;
};

}  // namespace moat

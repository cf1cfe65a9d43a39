#pragma once
// A component found once and kept, for behaviours that ask for one every frame.
#include <cstddef>

#include "engine/scene/gameobject.h"
#include "engine/scene/ref.h"

namespace moat {

// A component looked up once and kept, for a behaviour that asks for it every frame (a look-up casts
// every component of the object in turn). It looks again only when asked about another object, when the
// component found is gone, or, when there was none, once the object's components have changed.
template <class T>
class CachedComponent {
public:
    T* on(const Ref<GameObject>& o) { return on(o.get()); }
    T* on(GameObject* g) {
        if (!g) return nullptr;
        if (g == m_object.get()) {
            if (T* t = m_found.get()) return t;
            if (!m_hadOne && g->components().size() == m_components) return nullptr;
        }
        T* t = g->getComponent<T>();
        m_object = g;
        m_found = t;
        m_hadOne = t != nullptr;
        m_components = g->components().size();
        return t;
    }

private:
    Ref<GameObject> m_object;
    Ref<T> m_found;
    bool m_hadOne = false;
    size_t m_components = 0;
};

}  // namespace moat

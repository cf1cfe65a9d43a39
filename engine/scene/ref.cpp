/*
 * Hands out slots and reuses freed ones, with a generation count to tell a new occupant from the
 * old.
 */
#include "engine/scene/ref.h"

namespace moat {

Registry::Handle Registry::add(Object* obj) {
    uint32_t idx;
    if (!m_free.empty()) {
        idx = m_free.back();
        m_free.pop_back();
    } else {
        idx = static_cast<uint32_t>(m_slots.size());
        m_slots.push_back({});
    }
    m_slots[idx].object = obj;
    return {idx, m_slots[idx].generation};
}

void Registry::remove(Handle h) {
    if (h.index >= m_slots.size()) return;
    Slot& s = m_slots[h.index];
    if (s.generation != h.generation) return;
    s.object = nullptr;
    // A handle {0, 1} stops matching once slot 0 reaches generation 2, even after reuse.
    s.generation++;
    m_free.push_back(h.index);
}

Object::~Object() {
    if (m_registry) m_registry->remove(m_handle);
}

}  // namespace moat

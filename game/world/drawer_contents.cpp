#include "game/world/drawer_contents.h"

#include <algorithm>

#include "engine/scene/gameobject.h"

namespace moat {

void DrawerContents::carry(GameObject& thing) {
    m_last = transform().position();
    m_items.push_back({Ref<GameObject>(&thing), thing.transform().position() - m_last});
}

void DrawerContents::lateUpdate() {
    // Only a drawer that moved moves what it carries: a thing at rest is left as it is.
    const Vec3 at = transform().position();
    if (glm::length(at - m_last) < 1e-5f) return;
    m_last = at;
    std::erase_if(m_items, [](const Carried& c) { return !c.thing.get(); });
    for (Carried& c : m_items) c.thing->transform().setPosition(at + c.offset);
}

}  // namespace moat

#pragma once
// Which of the player's colliders are inside a volume. The rig carries more than one collider tagged
// "Player" (the body and the sight spheres on the camera), and each enters and leaves on its own; a
// volume that acted on the first exit would let go of the player while his body is still inside.
#include <algorithm>
#include <vector>

#include "engine/physics/colliders.h"
#include "engine/scene/gameobject.h"
#include "engine/scene/ref.h"

namespace moat {

class PlayerPresence {
public:
    static bool isPlayer(const Collider& c) { return c.gameObject().tag() == "Player"; }

    // True when this is the first of the player's colliders inside.
    bool enter(Collider& c) {
        if (!isPlayer(c)) return false;
        prune();
        bool first = m_inside.empty();
        if (std::find(m_inside.begin(), m_inside.end(), &c) == m_inside.end()) m_inside.emplace_back(&c);
        return first;
    }
    // True when the last of the player's colliders has left.
    bool exit(Collider& c) {
        if (!isPlayer(c)) return false;
        prune();
        // An exit we never saw enter (the volume was set up around him) still means he has gone.
        if (m_inside.empty()) return true;
        std::erase_if(m_inside, [&c](const Ref<Collider>& r) { return r.get() == &c; });
        return m_inside.empty();
    }
    bool any() {
        prune();
        return !m_inside.empty();
    }

private:
    void prune() {
        std::erase_if(m_inside, [](const Ref<Collider>& r) { return !r; });
    }
    std::vector<Ref<Collider>> m_inside;
};

}  // namespace moat

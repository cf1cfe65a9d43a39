#pragma once
// What lies in a drawer comes out with it: the things resting on its bottom are kept where they lay
// relative to the moving drawer, so a key in a drawer under a dresser's top slides out into view and
// reach when the drawer is pulled, and goes back in when it is pushed shut.
#include <vector>

#include "engine/math/math.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"

namespace moat {

class GameObject;

// On the moving drawer. Each carried thing keeps its offset from the drawer's position at the time
// it was added; a thing taken (destroyed) is simply dropped from the list.
class DrawerContents : public Behaviour {
public:
    void carry(GameObject& thing);
    size_t carried() const { return m_items.size(); }
    void lateUpdate() override;

private:
    struct Carried {
        Ref<GameObject> thing;
        Vec3 offset;
    };
    std::vector<Carried> m_items;
    Vec3 m_last{0, 0, 0};
};

}  // namespace moat

#pragma once
// A box (door leaf, doorway) that cuts its footprint, grown by the agents' radius, out of the mesh
// while carving is on and the component is live. Changes take effect in the next phase 5, so
// switching carving off or hiding the object reopens the way within a frame.
#include <vector>

#include "engine/math/math.h"
#include "engine/scene/component.h"

namespace moat {

class NavMeshObstacle : public Component {
public:
    const Vec3& center() const { return m_center; }
    const Vec3& size() const { return m_size; }
    void setCenter(const Vec3& c);
    void setSize(const Vec3& s);
    bool carving() const { return m_carving; }
    void setCarving(bool on) { m_carving = on; }

    // Navigation side.
    bool wantsCarve() const { return m_carving && isActiveAndEnabled(); }
    std::vector<unsigned int> refs;  // one obstacle per agent type while cut in
    uint64_t cutStamp = 0;           // transform stamp when the shape below was last compared
    Vec3 cutCenter{0, 0, 0}, cutHalf{0, 0, 0};
    float cutYaw = 0;  // radians
    bool shapeChanged = false;

protected:
    void awake() override;
    void onDestroy() override;

private:
    Vec3 m_center{0, 0, 0};
    Vec3 m_size{1, 1, 1};
    bool m_carving = true;
};

}  // namespace moat

#pragma once
// Position, rotation and scale of a scene object, local to its parent. World values are cached and
// recomputed lazily; every change stamps the transform (and its children) with a change counter that
// engine services compare to notice moves made by scripts or animations.
#include <string_view>
#include <vector>

#include "engine/math/math.h"

namespace moat {

class GameObject;

enum class Space { Self, World };

class Transform {
public:
    explicit Transform(GameObject& owner) : m_owner(&owner) {}

    GameObject& gameObject() const { return *m_owner; }

    // Local values.
    const Vec3& localPosition() const { return m_localPos; }
    const Quat& localRotation() const { return m_localRot; }
    const Vec3& localScale() const { return m_localScale; }
    Vec3 localEulerAngles() const { return quatToEuler(m_localRot); }
    void setLocalPosition(const Vec3& p);
    void setLocalRotation(const Quat& q);
    void setLocalEulerAngles(const Vec3& e) { setLocalRotation(eulerToQuat(e)); }
    void setLocalScale(const Vec3& s);
    void setLocalPositionAndRotation(const Vec3& p, const Quat& q);

    // World values.
    Vec3 position() const;
    Quat rotation() const;
    Vec3 eulerAngles() const { return quatToEuler(rotation()); }
    Vec3 lossyScale() const;
    void setPosition(const Vec3& p);
    void setRotation(const Quat& q);
    void setEulerAngles(const Vec3& e) { setRotation(eulerToQuat(e)); }
    void setPositionAndRotation(const Vec3& p, const Quat& q);

    Vec3 forward() const { return rotation() * vec3::forward; }
    Vec3 right() const { return rotation() * vec3::right; }
    Vec3 up() const { return rotation() * vec3::up; }
    void setForward(const Vec3& f) { setRotation(lookRotation(f)); }

    const Mat4& localToWorld() const;
    Mat4 worldToLocal() const { return glm::inverse(localToWorld()); }
    Vec3 transformPoint(const Vec3& p) const;
    Vec3 inverseTransformPoint(const Vec3& p) const;
    // Directions ignore scale; vectors do not.
    Vec3 transformDirection(const Vec3& d) const { return rotation() * d; }
    Vec3 inverseTransformDirection(const Vec3& d) const { return glm::inverse(rotation()) * d; }
    Vec3 transformVector(const Vec3& v) const;
    Vec3 inverseTransformVector(const Vec3& v) const;

    void translate(const Vec3& d, Space space = Space::Self);
    void rotate(const Vec3& eulerDeg, Space space = Space::Self);
    void rotateAround(const Vec3& point, const Vec3& axis, float degrees);
    void lookAt(const Vec3& target, const Vec3& up = vec3::up);

    // Hierarchy.
    Transform* parent() const { return m_parent; }
    void setParent(Transform* parent, bool worldPositionStays = true);
    size_t childCount() const { return m_children.size(); }
    Transform* child(size_t i) const { return m_children[i]; }
    const std::vector<Transform*>& children() const { return m_children; }
    // A child by name, or a path of names separated by '/'.
    Transform* find(std::string_view path) const;
    Transform* root();
    bool isChildOf(const Transform& other) const;
    size_t siblingIndex() const;

    // Bumped on every change of this transform or an ancestor (see changeStamp()).
    uint64_t changeStamp() const { return m_changeStamp; }
    // The global change counter; services remember it to tell what moved since they last looked.
    static uint64_t changeCounter();
    // Bumped whenever any transform changes parent: caches of "what lies below X" compare it.
    static uint64_t hierarchyCounter();

private:
    friend class Scene;
    void markChanged();
    // True (and traced) when a new value is not finite, so that the setter keeps the old one.
    bool refused(const char* what, bool finite) const;
    void detachFromParent();
    const Transform* cachedRoot() const;

    GameObject* m_owner;
    Transform* m_parent = nullptr;
    // What marking a moved subtree touches, side by side.
    std::vector<Transform*> m_children;
    uint64_t m_changeStamp = 0;
    mutable bool m_dirty = false;
    Vec3 m_localPos{0, 0, 0};
    Quat m_localRot{1, 0, 0, 0};
    Vec3 m_localScale{1, 1, 1};
    mutable Mat4 m_world{1.0f};
    mutable Quat m_worldRot{1, 0, 0, 0};
    mutable const Transform* m_root = nullptr;
    mutable uint64_t m_rootAt = 0;  // the hierarchy counter m_root was found at
};

}  // namespace moat

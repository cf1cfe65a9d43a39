#include "engine/scene/transform.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/scene/gameobject.h"
#include "engine/trace/trace.h"

namespace moat {

namespace {
// The stamp is only compared for "changed since", so one counter for every engine is fine.
uint64_t g_changeCounter = 1;
uint64_t g_hierarchyCounter = 1;
}  // namespace

uint64_t Transform::changeCounter() { return g_changeCounter; }
uint64_t Transform::hierarchyCounter() { return g_hierarchyCounter; }

// Descendants are flagged too because their world matrices include this one. The entire subtree
// shares a single stamp.
void Transform::markChanged() {
    const uint64_t stamp = ++g_changeCounter;
    m_dirty = true;
    m_changeStamp = stamp;
    if (m_children.empty()) return;  // most moves are of leaves (bones, doors, props)
    // Iterative, so deep hierarchies cannot blow the stack, and by lists of children, so the leaves
    // (most of a body's hundred carried objects) are marked without a trip through the stack. The
    // walk never calls out, so one stack serves every walk.
    thread_local std::vector<const std::vector<Transform*>*> stack;
    stack.clear();
    stack.push_back(&m_children);
    while (!stack.empty()) {
        // The stack holds pointers to the lists, so this reference stays good after the pop and
        // while more are pushed.
        const std::vector<Transform*>& list = *stack.back();
        stack.pop_back();
        for (Transform* c : list) {
            c->m_dirty = true;
            c->m_changeStamp = stamp;
            if (!c->m_children.empty()) stack.push_back(&c->m_children);
        }
    }
}

// A NaN or an infinity in a transform spreads to every child, every collider and every query that
// meets it (a player who falls through every floor): such a value is refused, the last good one kept,
// and the refusal traced so that the code that made it can be found.
bool Transform::refused(const char* what, bool finite) const {
    if (finite) return false;
    m_owner->engine().trace().emit(TraceCat::Obj, [&] {
        return TraceData().field("event", "nonfinite").field("object", m_owner->name()).field("field", what);
    });
    return true;
}

void Transform::setLocalPosition(const Vec3& p) {
    if (refused("position", isFinite(p))) return;
    m_localPos = p;
    markChanged();
}
void Transform::setLocalRotation(const Quat& q) {
    const Quat n = glm::normalize(q);
    if (refused("rotation", isFinite(n))) return;
    m_localRot = n;
    markChanged();
}
void Transform::setLocalScale(const Vec3& s) {
    if (refused("scale", isFinite(s))) return;
    m_localScale = s;
    markChanged();
}
void Transform::setLocalPositionAndRotation(const Vec3& p, const Quat& q) {
    const Quat n = glm::normalize(q);
    if (refused("position", isFinite(p)) || refused("rotation", isFinite(n))) return;
    m_localPos = p;
    m_localRot = n;
    markChanged();
}

// Rebuilds at most once per change. Asking the parent first brings every dirty ancestor up to
// date, so a clean transform has clean ancestors.
const Mat4& Transform::localToWorld() const {
    if (m_dirty) {
        // Translation * rotation * scale, written out: the rotation's columns scaled, the position set.
        Mat4 local = glm::mat4_cast(m_localRot);
        local[0] *= m_localScale.x;
        local[1] *= m_localScale.y;
        local[2] *= m_localScale.z;
        local[3] = Vec4(m_localPos, 1.0f);
        if (m_parent) {
            m_world = m_parent->localToWorld() * local;
            m_worldRot = glm::normalize(m_parent->rotation() * m_localRot);
        } else {
            m_world = local;
            m_worldRot = m_localRot;
        }
        m_dirty = false;
    }
    return m_world;
}

Vec3 Transform::position() const {
    if (!m_parent) return m_localPos;
    return Vec3(localToWorld()[3]);
}

Quat Transform::rotation() const {
    if (!m_parent) return m_localRot;
    localToWorld();  // the world rotation is cached with the matrix
    return m_worldRot;
}

// Multiplies the scales per axis and ignores rotations: 2 under a parent of 3 gives 6. With uneven
// scales under rotated parents this is only an approximation.
Vec3 Transform::lossyScale() const {
    Vec3 s = m_localScale;
    for (Transform* p = m_parent; p; p = p->m_parent) s *= p->m_localScale;
    return s;
}

void Transform::setPosition(const Vec3& p) {
    setLocalPosition(m_parent ? m_parent->inverseTransformPoint(p) : p);
}

void Transform::setRotation(const Quat& q) {
    // World rotation is parent * local, so the local one is inverse(parent) * world.
    setLocalRotation(m_parent ? glm::inverse(m_parent->rotation()) * q : q);
}

void Transform::setPositionAndRotation(const Vec3& p, const Quat& q) {
    if (m_parent) {
        setLocalPositionAndRotation(m_parent->inverseTransformPoint(p), glm::inverse(m_parent->rotation()) * q);
    } else {
        setLocalPositionAndRotation(p, q);
    }
}

// The fourth component of 1 lets the translation apply; the vector versions below pass 0, so only
// rotation and scale act.
Vec3 Transform::transformPoint(const Vec3& p) const { return Vec3(localToWorld() * Vec4(p, 1.0f)); }
Vec3 Transform::inverseTransformPoint(const Vec3& p) const {
    return Vec3(glm::inverse(localToWorld()) * Vec4(p, 1.0f));
}
Vec3 Transform::transformVector(const Vec3& v) const { return Vec3(localToWorld() * Vec4(v, 0.0f)); }
Vec3 Transform::inverseTransformVector(const Vec3& v) const {
    return Vec3(glm::inverse(localToWorld()) * Vec4(v, 0.0f));
}

void Transform::translate(const Vec3& d, Space space) {
    setPosition(position() + (space == Space::Self ? transformDirection(d) : d));
}

void Transform::rotate(const Vec3& e, Space space) {
    Quat q = eulerToQuat(e);
    if (space == Space::Self) {
        // Multiplying on the right turns about the object's own axes; on the left, as below, about
        // the world's.
        setLocalRotation(m_localRot * q);
    } else {
        setRotation(q * rotation());
    }
}

void Transform::rotateAround(const Vec3& point, const Vec3& axis, float degrees) {
    Quat q = angleAxis(degrees, axis);
    // Turns the offset from the pivot and the object alike. With the pivot at (1,0,0), the object
    // at (2,0,0) and 180 degrees about y, the offset (1,0,0) becomes (-1,0,0) and the object lands
    // on the origin.
    setPositionAndRotation(point + q * (position() - point), q * rotation());
}

void Transform::lookAt(const Vec3& target, const Vec3& up) {
    Vec3 d = target - position();
    // A target at the object's own position gives no direction, so the rotation is left alone.
    if (glm::length(d) < 1e-6f) return;
    setRotation(lookRotation(d, up));
}

void Transform::detachFromParent() {
    if (!m_parent) return;
    auto& sib = m_parent->m_children;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    m_parent = nullptr;
    ++g_hierarchyCounter;
}

void Transform::setParent(Transform* parent, bool worldPositionStays) {
    if (parent == m_parent) return;
    // Climbs from the new parent: if this transform is met on the way, the parent is its own
    // descendant or itself and the call does nothing.
    for (Transform* p = parent; p; p = p->m_parent) {
        if (p == this) return;  // would make a cycle
    }
    bool wasActive = m_owner->activeInHierarchy();
    // World values must be read before the detach, while they still come from the old parent.
    Vec3 wp = position();
    Quat wr = rotation();
    Vec3 ws = lossyScale();
    detachFromParent();
    m_parent = parent;
    if (parent) parent->m_children.push_back(this);
    ++g_hierarchyCounter;
    // Without this the local values stay as they are and the object moves with its new parent's
    // frame.
    if (worldPositionStays) {
        m_localPos = parent ? parent->inverseTransformPoint(wp) : wp;
        m_localRot = parent ? glm::normalize(glm::inverse(parent->rotation()) * wr) : wr;
        Vec3 ps = parent ? parent->lossyScale() : Vec3(1);
        // A world scale of 6 under a parent of 2 becomes a local 3. A zero parent scale cannot be
        // divided out, so the world value is used as it is.
        m_localScale = Vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                            ps.z != 0 ? ws.z / ps.z : ws.z);
    }
    markChanged();
    // Last, because it may run component hooks, which should find the new parent and place already
    // set.
    m_owner->hierarchyActivityMayHaveChanged(wasActive);
}

// Walks one name per step: "a/b" looks for a child "a", then for "b" under it. The first child of
// a matching name is taken with no backtracking, and hidden children count. An empty path or a
// missing name gives null.
Transform* Transform::find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty() && cur) {
        size_t slash = path.find('/');
        std::string_view head = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : cur->m_children) {
            if (c->m_owner->name() == head) {
                next = c;
                break;
            }
        }
        cur = next;
        if (slash == std::string_view::npos) break;
        path = path.substr(slash + 1);
    }
    return const_cast<Transform*>(cur == this ? nullptr : cur);
}

Transform* Transform::root() { return const_cast<Transform*>(cachedRoot()); }

// Kept until any transform changes parent: the movers and rays ask, for every object they meet,
// whether it is one of their own, and most are not even in the same tree.
const Transform* Transform::cachedRoot() const {
    // Any change of parent, in any tree, makes every cached root stale; each is found again when
    // next asked for.
    if (m_rootAt != g_hierarchyCounter) {
        const Transform* t = this;
        while (t->m_parent) t = t->m_parent;
        m_root = t;
        m_rootAt = g_hierarchyCounter;
    }
    return m_root;
}

bool Transform::isChildOf(const Transform& other) const {
    // Different roots settle most questions without a climb. A transform counts as a child of
    // itself.
    if (cachedRoot() != other.cachedRoot()) return false;
    for (const Transform* t = this; t; t = t->m_parent) {
        if (t == &other) return true;
    }
    return false;
}

// A linear search of the parent's list; a root reports 0.
size_t Transform::siblingIndex() const {
    if (!m_parent) return 0;
    auto& s = m_parent->m_children;
    return static_cast<size_t>(std::find(s.begin(), s.end(), this) - s.begin());
}

}  // namespace moat

#pragma once
// The physics service: one Bullet world holding the colliders of the loaded scene, stepped once per fixed
// step of the frame, with layer rules, ray and shape queries, and trigger and contact events that are
// queued during the step and delivered after it.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/engine.h"
#include "engine/math/math.h"
#include "engine/scene/ref.h"

struct btDbvtNode;

namespace moat {

class Collider;
class Rigidbody;
class CharacterController;
class GameObject;
struct BulletWorld;  // the Bullet objects, kept out of this header

// Layer masks are bit sets of layers 0..31; the game writes them as plain ints (-257, ~8192, 9).
using LayerMask = uint32_t;
constexpr int kLayerCount = 32;
constexpr int kIgnoreRaycastLayer = 2;
constexpr LayerMask kAllLayers = 0xFFFFFFFFu;
constexpr LayerMask kDefaultRaycastLayers = ~(1u << kIgnoreRaycastLayer);
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// How addForce treats its vector: a force over the step (mass matters), an instant impulse (mass matters),
// an instant velocity change, or an acceleration over the step.
enum class ForceMode { Force, Impulse, VelocityChange, Acceleration };

// What a character move touched: bit flags.
enum class CollisionFlags : uint8_t { None = 0, Sides = 1, Above = 2, Below = 4 };
constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
    return CollisionFlags(uint8_t(a) | uint8_t(b));
}
constexpr CollisionFlags operator&(CollisionFlags a, CollisionFlags b) {
    return CollisionFlags(uint8_t(a) & uint8_t(b));
}
constexpr CollisionFlags& operator|=(CollisionFlags& a, CollisionFlags b) { return a = a | b; }
constexpr bool any(CollisionFlags f) { return f != CollisionFlags::None; }

struct RaycastHit {
    Collider* collider = nullptr;
    GameObject* gameObject = nullptr;  // the collider's object
    Rigidbody* rigidbody = nullptr;    // the rigid body the collider belongs to, if any
    GameObject* bodyObject = nullptr;  // the rigid body's object, or the collider's object without one
    Vec3 point{0};
    Vec3 normal{0};
    float distance = 0;
};

struct ContactPoint {
    Vec3 point{0};
    Vec3 normal{0};  // points from the other collider toward this one
    float separation = 0;
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

// A solid contact as seen by one side: everything here describes the other side.
struct Collision {
    Collider* collider = nullptr;
    GameObject* gameObject = nullptr;
    Rigidbody* rigidbody = nullptr;
    Vec3 relativeVelocity{0};  // the other's velocity minus this one's, before the step
    std::vector<ContactPoint> contacts;
    int contactCount() const { return static_cast<int>(contacts.size()); }
    const ContactPoint& getContact(int i) const { return contacts[static_cast<size_t>(i)]; }
};

struct ControllerColliderHit {
    CharacterController* controller = nullptr;
    Collider* collider = nullptr;
    GameObject* gameObject = nullptr;
    Rigidbody* rigidbody = nullptr;
    Vec3 point{0};
    Vec3 normal{0};
    Vec3 moveDirection{0};  // direction of the part of the move that touched it
    float moveLength = 0;   // how far that part had gone when it touched
};

class Physics : public Service {
public:
    using Key = std::pair<uint64_t, uint64_t>;  // two collider ids, lower first
    static Key keyOf(uint64_t a, uint64_t b) { return a < b ? Key{a, b} : Key{b, a}; }

    Physics();
    ~Physics() override;

    void onFixedStep() override;       // simulate one step, then deliver the step's events
    void onSceneUnloading() override;  // the scene's contacts and queued events go with it

    // Simulates one step of `dt` seconds and delivers its events (what onFixedStep does).
    void step(float dt);

    // Layers.
    const std::string& layerName(int layer) const;
    int nameToLayer(std::string_view name) const;  // -1 when no layer has that name
    void setLayerName(int layer, std::string name);
    LayerMask getMask(std::initializer_list<std::string_view> names) const;
    // The collision matrix: solid contact between two layers. Trigger events ignore it.
    void ignoreLayerCollision(int a, int b, bool ignore = true);
    bool getIgnoreLayerCollision(int a, int b) const;
    // One pair of colliders: stops solid contact (and the mover's blocking); triggers still report.
    void ignoreCollision(Collider& a, Collider& b, bool ignore = true);
    bool getIgnoreCollision(const Collider& a, const Collider& b) const;

    Vec3 gravity() const { return m_gravity; }
    void setGravity(const Vec3& g);

    // Queries. None reports a trigger collider, a disabled or hidden one, or one the ray (or sphere)
    // starts inside. Directions need not be normalised.
    std::optional<RaycastHit> raycast(const Vec3& origin, const Vec3& direction, float maxDistance = kInfinity,
                                      LayerMask mask = kDefaultRaycastLayers);
    bool raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance = kInfinity,
                 LayerMask mask = kDefaultRaycastLayers);
    // The nearest hit that is not one of `self`'s own colliders (those of its object and everything
    // below it): a body looking past the parts it carries.
    bool raycastPast(const Transform& self, const Vec3& origin, const Vec3& direction, RaycastHit& hit,
                     float maxDistance = kInfinity, LayerMask mask = kDefaultRaycastLayers);
    // Every hit along the ray, nearest first.
    std::vector<RaycastHit> raycastAll(const Vec3& origin, const Vec3& direction, float maxDistance = kInfinity,
                                       LayerMask mask = kDefaultRaycastLayers);
    std::optional<RaycastHit> linecast(const Vec3& from, const Vec3& to, LayerMask mask = kDefaultRaycastLayers);
    std::optional<RaycastHit> sphereCast(const Vec3& origin, float radius, const Vec3& direction,
                                         float maxDistance = kInfinity, LayerMask mask = kDefaultRaycastLayers);
    std::vector<Collider*> overlapSphere(const Vec3& center, float radius, LayerMask mask = kAllLayers);

    // Counters, for tests and the trace.
    size_t colliderCount() const { return m_live.size(); }
    uint64_t stepCount() const { return m_steps; }

    // Engine side, for the components.
    void colliderChanged(Collider& c);      // registered, shape or trigger changed: rebuilt before use
    void colliderRemoved(Collider& c);      // disabled or hidden: leaves the world, contacts kept
    void colliderDestroyed(Collider& c);    // gone for good: contacts and ignores dropped silently
    void rigidbodyChanged(Rigidbody& rb);   // registered or switched kinematic/mass
    void rigidbodyRemoved(Rigidbody& rb);
    void rigidbodyPropsChanged(Rigidbody& rb);  // gravity, damping, constraints: no rebuild
    // Brings the world in line with the scene: rebuilds what changed and follows transforms that moved.
    void prepare();
    // A mover wrote its own transform; `before` is the change counter just before the write.
    void moverWrote(Collider* mover, uint64_t before);
    BulletWorld& world() { return *m_world; }
    bool solidPairAllowed(const Collider& a, const Collider& b) const;
    uint64_t nextColliderId() { return ++m_lastId; }

private:
    struct Record {
        Ref<Collider> a, b;
        bool trigger = false;
    };
    struct Event {
        enum Kind : uint8_t { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter, CollisionStay, CollisionExit };
        Kind kind;
        Ref<Collider> a, b;
        std::vector<ContactPoint> contacts;  // a's view: normal from b toward a
        Vec3 velA{0}, velB{0};
    };
    void flushDirty();
    void syncTransforms(bool all);
    void placeCollider(Collider& c);
    void unplaceCollider(Collider& c);
    void rebuildBody(Rigidbody& rb);
    void writeBackBodies();
    void collectEvents();
    void deliverEvents();
    void deliver(const Event& e, bool forA);
    template <class Fn>
    void eachQueryHit(const Vec3& from, const Vec3& to, LayerMask mask, Fn&& fn);
    void rayHits(std::vector<RaycastHit>& out, const Vec3& origin, const Vec3& direction, float maxDistance,
                 LayerMask mask, bool all, const Transform* past = nullptr);
    std::vector<RaycastHit> m_rayOut;  // the nearest-hit queries' answer, reused
    void cleanPairs(Collider* a, Collider* b);

    std::unique_ptr<BulletWorld> m_world;
    int m_balancedLeaves = 0;  // resting objects when their tree was last rebuilt
    void rebalanceStaticTree();
    std::array<std::string, kLayerCount> m_layerNames;
    std::array<uint32_t, kLayerCount> m_layerIgnore{};  // bit j of row i: layers i and j do not touch
    std::set<Key> m_ignoredPairs;
    Vec3 m_gravity{0, -9.81f, 0};

    std::vector<Collider*> m_live;          // registered colliders, in registration order
    std::vector<Collider*> m_movers;        // the character movers among them
    std::vector<Collider*> m_dirtyColliders;
    std::vector<Rigidbody*> m_bodies;       // registered rigid bodies
    std::vector<Rigidbody*> m_dirtyBodies;
    uint64_t m_lastCounter = 0;             // Transform::changeCounter() at the last sync
    // When the only move since the last sync was a mover writing its own transform: that mover and
    // the counter just after its write. The next sync then looks at the mover's own subtree only.
    Collider* m_soleMover = nullptr;
    uint64_t m_soleMoverCounter = 0;
    // The colliders below the last sole mover, kept while no collider came, went or was re-placed
    // (m_colliderEpoch) and nothing changed parent: walking the player's rig for them each move cost
    // more than the move itself.
    std::vector<Collider*> m_moverSubtree;
    const Collider* m_moverSubtreeOf = nullptr;
    uint64_t m_colliderEpoch = 1, m_moverSubtreeEpoch = 0, m_moverSubtreeHierarchy = 0;
    std::vector<std::pair<const btDbvtNode*, float>> m_rayStack;  // the nearest-first walk's, reused
    uint64_t m_lastId = 0;
    uint64_t m_steps = 0;
    bool m_inStep = false;

    std::map<Key, Record> m_records;  // ordered by collider ids: deterministic event order
    std::vector<Event> m_events;
};

}  // namespace moat

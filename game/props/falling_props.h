#pragma once
// Things of the house that fall, break or ring and so tell the old people where to go: vases, cartons,
// books, the candlestick, the painting, the planks, the bell. They share one act, the floor alarm:
// when the falling thing's trigger touches a floor, it plays its landing sound, sets the old woman's
// hearing flags and leaves a noise marker where it lies (game/core/noise.h); she then runs there.
//
// The members differ only in data (which floor tag they answer to, whether once, which of the hearing
// flags, which marker procedure, what they do afterwards), so they are one implementation, FallingProp,
// driven by a row of fallingPropMembers(); each keeps its own class name, as the scene wires them.
//
// A prop that stands on a floor from the start lies in its floor's trigger already: the floors it
// touches in its first moments (the house settling) raise no alarm. Only a real fall does.
//
// Also here: the bell's ringer and the small scripts that start physics on an object, ride drawers,
// follow a hand, push bodies for the player, start the fall timer, throw dust and put leftovers away.
// (The plank's outline at the garage gap lives with the plank, game/items/plank_remote.h.)
#include <span>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/scene.h"
#include "game/core/noise.h"

namespace moat {

class AudioSource;
class Rigidbody;

// What a member does after its alarm.
enum class AfterAlarm : uint8_t {
    Nothing,
    Settle,        // own trigger off; later the parent's collider off, kinematic, "(Clone)" appended
    SettleAndGo,   // as Settle, and the parent destroyed later still
    Freeze,        // the painting: later the parent's collider off and kinematic
    StopAndGo,     // kinematic at once; the prop destroys itself later
    PassThrough,   // later the player may walk through it (haveMakedSound)
    PassAndGo,     // as PassThrough; the parent destroyed later still
};

struct FallingPropSpec {
    const char* className;
    std::vector<std::string_view> floorTags;  // tags of the colliders that count as the floor
    bool once = false;                        // alarms at most once (touchGround / noicePlayed)
    unsigned flags = noise::kFullSet;         // hearing flags written on the old woman
    noise::Procedure marker = noise::Procedure::M1;
    AfterAlarm after = AfterAlarm::Nothing;
    double settleAfter = 0;                   // seconds to the late part of `after`
    double destroyAfter = 0;                  // seconds to the destruction (…AndGo, StopAndGo)
    bool silent = false;                      // plays no landing sound
    bool soundOnlyWithMarker = false;         // the sound plays only when a new marker is made
    bool soundOnlyOnAttic = false;            // cartons: "golvVind" plays the sound, nothing else
    bool randomSound = false;                 // the painting: one of ObjectLjud at random
    bool alsoOldMan = false;                  // the old man is told in the same way
    bool playerTriggered = false;             // the bell: answers to the player, marker at the trigger
};

std::span<const FallingPropSpec> fallingPropMembers();
const FallingPropSpec* findFallingProp(std::string_view className);

class FallingProp : public Behaviour {
public:
    // Floors touched this soon after the prop starts are where it stood, not where it fell.
    static constexpr double kSettling = 1.0;
    static constexpr double kPassThroughAfter = 2.0;

    explicit FallingProp(const FallingPropSpec& spec) : m_spec(&spec) {}
    const FallingPropSpec& spec() const { return *m_spec; }

    Ref<GameObject> Brimla;        // "BrimlaParent", looked up at start and again at the alarm
    Ref<GameObject> granpa;        // "GranpaParent"
    Prefab spawnObject;            // the noise marker
    Ref<GameObject> ParentObject;  // the visible thing that carries this trigger
    std::vector<AudioClipPtr> ObjectLjud;
    Ref<GameObject> extraCollider; // cartons: hidden after the alarm
    Ref<GameObject> ljudHolder;    // the bell: carries klockaRinger
    bool touchGround = false, noicePlayed = false, haveMakedSound = false, notMore = false;

    int alarms() const { return m_alarms; }
    // The painting's: "(Clone)" once on its parent's name.
    void nameIt();

    void start() override;
    void onTriggerEnter(Collider& other) override;

private:
    void alarm();
    void playSound();
    Sequence afterAlarm();
    Sequence oldMarkersGo();
    void settleParent(bool rename);
    GameObject* parent();

    const FallingPropSpec* m_spec;
    int m_alarms = 0;
    double m_startedAt = 0;
};

FallingProp* addFallingProp(GameObject& g, std::string_view className);

#define MOAT_FALLING_PROP(Name)                                                   \
    class Name : public FallingProp {                                             \
    public:                                                                       \
        Name() : FallingProp(*findFallingProp(#Name)) {}                          \
    };
MOAT_FALLING_PROP(objectFallFloor)
MOAT_FALLING_PROP(ObjectFallFloorMultiple)
MOAT_FALLING_PROP(kartongTrigger)
MOAT_FALLING_PROP(ljusstakeFallFloar)
MOAT_FALLING_PROP(ObjectFallFloorDestroys)
MOAT_FALLING_PROP(objectsFallFloorTavla)
MOAT_FALLING_PROP(noiceObjectFalls)
MOAT_FALLING_PROP(KartongMakeSound)
MOAT_FALLING_PROP(PlanksMakesSound)
MOAT_FALLING_PROP(objectSoundAndDestroys)
MOAT_FALLING_PROP(HandObjectFallsOnes)
MOAT_FALLING_PROP(klockaTrigger)
#undef MOAT_FALLING_PROP

// The bell on the wall: rings once each time it is asked to.
class klockaRinger : public Behaviour {
public:
    bool startKlock = false;
    AudioClipPtr klockljud;
    void update() override;
};

// Boards that break under an enemy: both halves start to fall.
class brokenPlankaFall : public Behaviour {
public:
    Ref<GameObject> otherFall;
    bool hasDestroyed = false;
    void onTriggerEnter(Collider& other) override;
    void activateGravity();
};

// The first time the player passes, its body starts to fall and `trigger` (its landing trigger) shows.
class activateRigi : public Behaviour {
public:
    Ref<Rigidbody> rigi;  // the body to let go (its own when empty)
    Ref<GameObject> trigger;
    bool IsActivated = false;
    void onTriggerEnter(Collider& other) override;
};

// The first time the player passes, its body starts to fall, with a sound.
class disableKinematic : public Behaviour {
public:
    Ref<Rigidbody> rigi;  // the body to let go (its own when empty)
    AudioClipPtr sound;
    bool done = false;
    void onTriggerEnter(Collider& other) override;
};

// A crate landing on the lawn ("Terrain") thuds once.
class boxFall : public Behaviour {
public:
    AudioClipPtr boxLjud;
    bool played = false;
    void onTriggerEnter(Collider& other) override;
    void onCollisionEnter(const Collision& c) override;
};

// The teddy: it never blocks the player, and comes back when it falls out of the level.
class teddyFalls : public Behaviour {
public:
    Ref<GameObject> ParentObject;
    Ref<GameObject> resetPoint;
    void start() override;
    void onTriggerEnter(Collider& other) override;
};

// An item lying in a drawer rides along with it.
class objectIsMoving : public Behaviour {
public:
    void onTriggerEnter(Collider& other) override;
};

// Keeps its offset to `goFollow` and turns after it.
class handObjectMoves : public Behaviour {
public:
    Ref<GameObject> goFollow;
    float speed = 10;
    Vec3 vectOffset{0};
    void start() override;
    void update() override;
};

// On the player's character mover: what he walks into, if it is loose, is shoved along.
class pushRigidbody : public Behaviour {
public:
    float pushPower = 2.0f;
    void onControllerColliderHit(const ControllerColliderHit& hit) override;
};

// The drop through the woodshed hatch: the fall timer starts, the outside sound fades to the inside.
class stratFallTimer : public Behaviour {
public:
    Ref<GameObject> player;
    Ref<GameObject> Sound1, Sound2;
    void onTriggerEnter(Collider& other) override;
};

class destroyObjects : public Behaviour {
public:
    double timer = 5;
    void start() override;
};

class triggerDestroy : public Behaviour {
public:
    Ref<GameObject> Parent;
    void start() override;
};

// The brick wall breaking shows the dust.
class TriggerDust : public Behaviour {
public:
    Ref<GameObject> dust;
    void onTriggerEnter(Collider& other) override;
};


}  // namespace moat

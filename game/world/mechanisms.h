#pragma once
// The house's small moving parts, each working on its own: the revolving bookcase of the priest hole,
// the workshop's cog, the stone slab that closes the crawl tunnel, boards and a chain that come down
// when the player passes, the beam lock held up by a weight, platforms that carry the player, the
// catcher that puts a fallen ball back, plates that fall once their screws are out, the sliding-tile
// board, and the pressure plate that slides the wine cellar's door open while it is pressed.
//
// The buttons and volumes that work them are the scene's: a button calls `playerClickButton()`,
// `spinnTimer()` or `ScrewNBort()`; the rest answer to what enters their volumes.
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/math/math.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"

namespace moat {

class GameObject;
class Rigidbody;
class Transform;

// ---- The revolving bookcase ---------------------------------------------------------------------

// A press turns the bookcase once ("snurrDoorAnim" on `snurrDoor`); its grinding sounds from 1 s to
// 12 s, and until then a new press does nothing.
class snurrDoorControll : public Behaviour {
public:
    static constexpr const char* kClip = "snurrDoorAnim";
    static constexpr double kSoundAfter = 1.0;  // the mechanism catches
    static constexpr double kSoundFor = 11.0;   // and turns
    bool doorSnurrar = false;                   // turning: presses are ignored
    Ref<GameObject> snurrDoor;
    Ref<GameObject> snurrDoorLjud;  // a sound object, heard while shown
    void playerClickButton();

private:
    Sequence turn();
};

// ---- The cog ------------------------------------------------------------------------------------

// Each `spinnTimer()` turns the cog for 1.16 s at `speed` degrees a second about its own axis; it
// stands at (0, -90, z) in the world.
class kuggSpin : public Behaviour {
public:
    static constexpr double kSpinSeconds = 1.16;
    float z = 0;      // degrees
    float speed = 0;  // degrees per second
    bool startSpinn = false;
    void update() override;
    void spinnTimer();

private:
    Sequence spin();
    SequenceHandle m_spin;
};

// ---- The tunnel lock ----------------------------------------------------------------------------

// The stone slab at the end of the crawl tunnel: the player reaching it from the tunnel pushes it
// aside once ("TunnelLock"); he passes through it from then on, and 20 s later it is gone.
class moveTunnellock : public Behaviour {
public:
    static constexpr const char* kClip = "TunnelLock";
    static constexpr double kGoneAfter = 20.0;
    bool LockMoved = false;
    AudioClipPtr ObjectLjud;
    void onTriggerEnter(Collider& other) override;

private:
    Sequence moveAside(Collider& player);
};

// ---- Things that come down ----------------------------------------------------------------------

// A board nailed over the gable window: the player coming near tears it down once; it is gone 5 s
// later.
class rivNerTavla : public Behaviour {
public:
    static constexpr double kGoneAfter = 5.0;
    float pushPower = 0;  // the push along its own down axis (an impulse)
    Ref<Rigidbody> rb;
    AudioClipPtr pushSound;
    bool havePushed = false;
    void start() override;
    void onTriggerEnter(Collider& other) override;
};

// Something hung up that drops when the player passes under it.
class rivNerObject : public Behaviour {
public:
    Ref<Rigidbody> rb;
    void onTriggerEnter(Collider& other) override;
};

// ---- The beam lock ------------------------------------------------------------------------------

// A beam across an opening, held up by a weight: with the weight in place it swings up to the wip
// angles at `speedUp` and its blocking collider goes; without it the beam falls back to the wnip
// angles at `speedDown` and blocks again.
class balkLockWeight : public Behaviour {
public:
    bool WeightInPlace = false;
    float speedUp = 1, speedDown = 1;
    Ref<GameObject> balkCollider;
    float wipX = 0, wipY = 0, wipZ = 0;     // with the weight in place
    float wnipX = 0, wnipY = 0, wnipZ = 0;  // without it
    void update() override;
};

// The place where the beam lock's weight goes: while an object of that name stands in the volume,
// the weight is in place.
class balkWeightPlace : public Behaviour {
public:
    Ref<GameObject> balkLock;  // balkLockWeight
    Ref<GameObject> weight;
    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;

private:
    void tell(Collider& other, bool inPlace);
};

// ---- Platforms ----------------------------------------------------------------------------------

// Parents the player to the platform while he stands in its volume, so he rides along; leaving puts
// him back at the scene's root with the scale he had.
class PlatformRider {
public:
    void stay(Transform& platform, Collider& other);
    void exit(Transform& platform, Collider& other);

private:
    static void traceRide(Transform& platform, GameObject& rider, const char* state);
    Vec3 m_scale{1, 1, 1};
    bool m_riding = false;
};

// A platform going from point to point (in physics steps). Arrived, it waits `delay_time` and goes on
// to the next point (after the last, the first) when `automatic`; its sound object is shown while it
// moves.
class MovingPlatform : public Behaviour {
public:
    std::vector<Vec3> points;
    int point_number = 0;
    Vec3 current_target{0, 0, 0};
    float tolerance = 0;
    float speed = 1;
    float delay_time = 0;
    float delay_start = 0;
    bool automatic = true;
    Ref<GameObject> soundHolder;
    bool soundPlaying = false;
    void start() override;
    void fixedUpdate() override;
    void onTriggerStay(Collider& other) override;
    void onTriggerExit(Collider& other) override;

private:
    PlatformRider m_rider;
};

// A turning platform (its turn is a clip of its own): only the riding.
class SpinningPlatform : public Behaviour {
public:
    void onTriggerStay(Collider& other) override;
    void onTriggerExit(Collider& other) override;

private:
    PlatformRider m_rider;
};

// ---- The ball catcher ---------------------------------------------------------------------------

// A ball (tag "kugg") that falls into the volume is put back at `SpawnPoint`, at rest.
class SafeSpawnKugg : public Behaviour {
public:
    Ref<GameObject> SpawnPoint;
    void onTriggerEnter(Collider& other) override;
};

// ---- Screwed plates -----------------------------------------------------------------------------

// A plate held by screws: once every screw's flag is set it falls 1 s later (its body let go).
// `ScrewNBort()` takes screw N away 0.8 s after the call.
class skruvplatta : public Behaviour {
public:
    static constexpr double kFallAfter = 1.0, kScrewGoneAfter = 0.8;
    bool skruv1 = false, skruv2 = false;
    Ref<GameObject> Screw1, Screw2;
    bool skruvBorta = false;
    void update() override;
    void Screw1Bort();
    void Screw2Bort();

private:
    Sequence fall();
};

class skruvplattaOutside : public Behaviour {
public:
    bool skruv1 = false, skruv2 = false, skruv3 = false, skruv4 = false;
    Ref<GameObject> Screw1, Screw2, Screw3, Screw4;
    bool skruvBorta = false;
    void update() override;
    void Screw1Bort();
    void Screw2Bort();
    void Screw3Bort();
    void Screw4Bort();

private:
    Sequence fall();
};

// The screwdriver's button beside a screwed plate: each press takes out the next screw still in.
class skruvButton : public Behaviour {
public:
    Ref<GameObject> plate;  // skruvplatta or skruvplattaOutside
    void unscrewNext();
};

// ---- The sliding tiles --------------------------------------------------------------------------

// A tile of the sliding board (tagged "platta"). Its four volumes keep which neighbour cells are free;
// `MovePlatta()` slides it half a unit into the first free one: above (z - 0.5), right (x - 0.5),
// below (z + 0.5), left (x + 0.5).
class plattaflyttas : public Behaviour {
public:
    static constexpr float kCell = 0.5f;
    bool Upp = true, H = true, Ner = true, V = true;
    AudioClipPtr flyttaPlatta;
    void MovePlatta();
    // The volumes keep a count per side, so two pieces touching one volume free it only when both
    // have left.
    void neighbour(int side, bool entered);

private:
    int m_count[4] = {0, 0, 0, 0};
};

// The neighbour volumes of a tile: above, right, below, left.
class TriggerU : public Behaviour {
public:
    Ref<GameObject> plattaU;
    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;
};
class TriggerH : public Behaviour {
public:
    Ref<GameObject> plattaH;
    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;
};
class TriggerN : public Behaviour {
public:
    Ref<GameObject> plattaN;
    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;
};
class TriggerV : public Behaviour {
public:
    Ref<GameObject> plattaV;
    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;
};

// Moves the tile a finger taps, or the one the player aims at when he presses `button`: a ray from
// the main camera, at most 8 units long.
class movePlatta : public Behaviour {
public:
    static constexpr float kReach = 8.0f;
    Ref<GameObject> button;  // shown while a tile is aimed at; its press moves that tile
    void update() override;
    void pressButton();

private:
    GameObject* tileAlong(const Vec3& origin, const Vec3& direction) const;
    GameObject* aimedTile() const;
};

// ---- The pressure plate and its sliding door ----------------------------------------------------

// The door the plate works: it slides in world x, open at 16.31 and closed at 20.60735, 3 units a
// second, while `plattaTryck` says the plate is pressed.
class doorSlide : public Behaviour {
public:
    static constexpr float kClosedX = 20.60735f, kOpenX = 16.31f, kSpeed = 3.0f;
    bool plattaTryck = false;
    bool maxH = false, maxV = false;  // at the open end, at the closed end
    bool stopsound = false, startsound = false;
    void start() override;
    void update() override;
    void StartSound();
    void StopSound();
};

// The plate: the player standing on it (or the iron weight lying on it) presses it.
class tryckplatta : public Behaviour {
public:
    Ref<GameObject> slideDoor;  // doorSlide
    bool ironKlumpOnPlace = false;
    Ref<GameObject> standOnPlatta;  // haveObjects, where the scene has one
    AudioClipPtr tryckplattaLjud;
    Ref<GameObject> soundHolder;  // doorSlide
    void update() override;
    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;
};

// Whether the player stands on the plate, for whoever asks.
class haveObjects : public Behaviour {
public:
    bool playerStandOnPlatta = false;
};

}  // namespace moat

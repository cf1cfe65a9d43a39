#pragma once
// The puzzle machines of the house and its grounds: the generator that powers the camera monitor,
// the lift and the garage shutter; the shutter itself; the water pump that prises open the lock box;
// the two pedestals that sink under filled vases and turn the disc; the guillotine that splits the
// coconut; the well winch; the shooting targets in the attic; the steel door's sliding plate; and the
// iron maiden's lever. The items that feed them are placed at their places of use
// (game/items/places_of_use.h); the buttons that work them are rows of the door button or on-screen
// hold buttons (PressPumpButton, vevaBrunnsVev).
#include <functional>

#include "engine/audio/audio_clip.h"
#include "engine/render/image.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/scene.h"
#include "engine/ui/pointer.h"

namespace moat {

class AudioSource;
class GameObject;

// ---- Power --------------------------------------------------------------------------------------

// The generator in the shed. Its button (a door-button row) starts it once the cable is plugged in;
// it then runs for the rest of the run, and the camera monitor shows the locked gate.
class generatorController : public Behaviour {
public:
    static constexpr float kCatchSeconds = 1.0f;    // from the press to running
    static constexpr float kSettleSeconds = 1.7f;   // from running to the monitor lit

    Ref<GameObject> gameController;  // carries disableText
    Ref<GameObject> generatorStartSound, generatorSound;
    Ref<GameObject> somethingMissingHereText, cantStartGenYetText, gencableInPlaceGlow;
    Ref<GameObject> MonitorPanelLamp, MonitorScreen;
    ImagePtr gateLockedTexture;
    bool cableOK = false;      // the cable is plugged in
    bool generatorOn = false;  // running
    bool starting = false;     // the start has begun: a second press is not a second start
    // The monitor already shows the gate opened: the lit monitor must not cover it with the locked one.
    std::function<bool()> monitorShowsGate;

    void startGenerator();
    Sequence running();
};

// The generator's own sound: the start, then its running loop.
class generatorSound : public Behaviour {
public:
    static constexpr float kLoopAfter = 2.0f;
    AudioClipPtr generatorStart;
    void onEnable() override { startGen(); }
    void startGen();
    Sequence startGenSeq();
};

// The garage's electric shutter: sounds and marks itself moving while its opening clip starts.
class openElectricDoor : public Behaviour {
public:
    static constexpr float kMovingSeconds = 0.6f;
    bool DoorOpen = false;
    bool DoorMoving = false;
    AudioClipPtr doorOpen;
    void update() override;
};

// ---- Water ------------------------------------------------------------------------------------

// The backyard pump. Aimed at, it offers its hold button; held, the handle swings between its two
// stops, and each time it comes down the lock box's lid is prised a little further open, until the
// lid stands past 90 degrees and the box is open for good.
class PumpControl : public Behaviour {
public:
    static constexpr float kRayLength = 4.0f;
    static constexpr float kHandleSpeed = 150.0f;  // degrees a second
    static constexpr float kLidStep = 4.0f;        // degrees per frame the handle is down
    static constexpr float kLidOpen = 90.0f;
    static constexpr float kUpLow = 40, kUpHigh = 50, kDownLow = 320, kDownHigh = 330;

    int layerMask = 512;  // layers 0 and 3 from start
    bool playerHoldButton = false;
    Ref<GameObject> pumpButton, Mittenring, Ray;
    bool playerTaken = false;
    bool noMoreFill = false;
    Ref<GameObject> pumpSoundHolder1, pumpSoundHolder2, pumpHandle;
    bool pumpOn = false;  // the handle is on its way back up
    Ref<GameObject> BoxLock;
    bool boxLockOpen = false;
    AudioClipPtr luckaKnarr;

    void start() override;
    void update() override;

private:
    void leave();
    float m_lidAngle = 0;  // how far the lid is prised open, degrees
    float m_handle = 0;    // the handle's angle, 0..360
    bool m_handleRead = false;
};

class PressPumpButton : public Behaviour, public PointerDownHandler, public PointerUpHandler {
public:
    Ref<GameObject> pumpRayHolder;  // carries PumpControl
    void onPointerDown(const PointerEventData& e) override;
    void onPointerUp(const PointerEventData& e) override;
};

// The well winch: once its crank is in, aiming at the crank offers the hold button, and holding it
// winds the rope up until the bucket (with the shed key) reaches the top.
class playerVevar : public Behaviour {
public:
    static constexpr float kRayLength = 4.0f;
    static constexpr float kTurnSpeed = 100.0f;  // degrees a second, crank and drum
    static constexpr float kRopeSpeed = 0.5f;    // units a second

    int layerMask = 256;  // inverted at start: every layer but the player's
    bool playerHoldButton = false;
    Ref<GameObject> brunnsVevButton, doorRay;
    bool playerTaken = false;
    Ref<GameObject> rope, winch;
    bool noMoreVev = false;
    bool vevInPlace = false;
    Ref<GameObject> brunnsLjud;  // carries vevarBrunnLjud
    Ref<GameObject> vev;         // the crank, turned with the drum

    void start() override;
    void update() override;

private:
    void setSound(bool on);
    void leave();
};

class vevaBrunnsVev : public Behaviour, public PointerDownHandler, public PointerUpHandler {
public:
    Ref<GameObject> brunnsVevScriptHolder;  // carries playerVevar
    Ref<GameObject> brunnsLjud;
    bool isDown = false;
    void onPointerDown(const PointerEventData& e) override;
    void onPointerUp(const PointerEventData& e) override;
};

class vevarBrunnLjud : public Behaviour {
public:
    Ref<AudioSource> audioSource;
    AudioClipPtr vevLjud;
    bool PlayerVevar = false;
    bool soundPlaying = false;
    void start() override;
    void update() override;
};

// At the top of the well: the bucket arriving ends the winding for good.
class stopRopeTrigger : public Behaviour {
public:
    Ref<GameObject> vevaHolder;  // carries playerVevar
    Ref<GameObject> vev, vevButton, brunnsLjud;
    void onTriggerEnter(Collider& other) override;
};

// ---- The pedestals and the disc -----------------------------------------------------------------

// Two pedestals in the library's alcove sink under their vases once the vases are filled with water,
// and each sunk pedestal turns the disc on: one turns it to 100 degrees, both to 250, where its window
// comes over the generator cable. A vase taken away raises its pedestal and the disc turns back.
class PedistalsController : public Behaviour {
public:
    static constexpr float kSpeed = 0.03f;    // units a second
    static constexpr float kDown = -1.5f, kUp = -1.4f;
    static constexpr float kSlack = 1e-4f;  // a rest position read back from the scene is that close
    static constexpr float kDiscSpeed = 50.0f;  // degrees a second
    static constexpr float kOneVase = 100.0f, kBothVases = 250.0f, kRest = 2.0f;
    static constexpr Vec3 kRest1{4.212574f, -1.4f, 6.308773f};
    static constexpr Vec3 kRest2{3.416454f, -1.4f, 6.308773f};

    Ref<GameObject> pedistal1, pedistal2, snurrSkiva;
    bool vas1InPlace = false, vas2InPlace = false;
    bool vas1Water = false, vas2Water = false;
    bool pedistal1OK = false, pedistal2OK = false;
    bool snurrSkiva1Snurra = false, snurrSkiva2Snurra = false;
    float snurr = 0;
    Ref<GameObject> ped1_Sound, ped2_Sound, snurrskiva_Sound;
    // Where each pedestal comes to rest when it rises again (scene data; the house's own by default).
    Vec3 rest1 = kRest1, rest2 = kRest2;

    void update() override;

private:
    void pedestal(GameObject* p, bool inPlace, bool water, bool& ok, bool& spin, const Ref<GameObject>& sound,
                  Vec3 rest);
    bool m_discRead = false;
};

// ---- The guillotine -------------------------------------------------------------------------------

// The trigger on the guillotine's block: the falling blade splits a coconut lying there (once) and
// the thud brings the old woman; the lever can be pulled again 1.6 s later.
class giljotinTrigger : public Behaviour {
public:
    static constexpr float kRearm = 1.6f;
    Ref<GameObject> coconut, deladCoconut;
    Ref<GameObject> Brimla;
    Prefab spawnObject;  // the noise marker
    Ref<GameObject> spawnPlace;
    AudioClipPtr ObjectLjud;
    bool coconutInPlace = false;
    Ref<GameObject> spak;
    Ref<GameObject> keyShow;

    void onTriggerEnter(Collider& other) override;
    Sequence drop();
};

// ---- The attic's targets --------------------------------------------------------------------------

// Three targets slide along the attic's knee wall while the player is near; a hit stops one and
// turns its lamp green; all three hit unlock the attic door and stop them all.
class PricktavlorVind : public Behaviour {
public:
    Ref<GameObject> door, doorLock;
    Ref<GameObject> Pricktavla1, Pricktavla2, Pricktavla3;
    Ref<GameObject> lamp1, lamp2, lamp3;
    Ref<GameObject> hitSound1, hitSound2, hitSound3;
    float skjutCounter = 0;
    Ref<GameObject> doorUnlockSound;
    bool skjutplatta1Dead = false, skjutplatta2Dead = false, skjutplatta3Dead = false;
    Ref<GameObject> skjutplattorSound;
    Ref<GameObject> spawnAmmoButton;

    void tavla1() { hit(1); }
    void tavla2() { hit(2); }
    void tavla3() { hit(3); }
    void plattorAnimStart();
    void plattorAnimStop();

private:
    void hit(int n);
};

class SkjutplattorAnimTrigger : public Behaviour {
public:
    Ref<GameObject> gameController;  // carries PricktavlorVind
    void onTriggerStay(Collider& other) override;
    void onTriggerExit(Collider& other) override;
};

// ---- The cellar ---------------------------------------------------------------------------------

// The steel door's sliding plate: a stone on the plate (or the flag) slides the bolts back once.
class SkjutplattaDoor : public Behaviour {
public:
    bool doorUnlocked = false;
    bool doorUnlockedArrow = false;
    Ref<GameObject> steelDoor, lockDel1, lockDel2;
    AudioClipPtr unlockLjud;
    void update() override;
    void onTriggerEnter(Collider& other) override;

private:
    void unlock();
    bool m_done = false;
};

// The iron maiden's lever: pulled (by a stone), it slams the maiden shut; it can be pulled again
// after 3 s.
class tortyrtub : public Behaviour {
public:
    static constexpr float kRearm = 3.0f;
    Ref<GameObject> Hdoor, Vdoor, tortyrSpak, tortyrSpakCollider;
    void shootSpak();
};

// A stone ("arrow") flying into this volume calls the operation it is bound to, once per stone.
class stoneHitCall : public Behaviour {
public:
    std::function<void()> call;
    void onTriggerEnter(Collider& other) override;
};

}  // namespace moat

#pragma once
// The small gadgets: charges that blow after a delay (the grenade, the dynamite with its beeping
// countdown), the push of a blast, the pepper spray with its few puffs, a laser beam that blows when
// someone crosses it, the plasma gun's gas gauge and its bolt, and the volume that sends stray taser
// arrows back. None is carried in the hand: each sits in the scene, or is made from a template, and
// acts when it starts or is touched.
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/scene.h"
#include "engine/sequence/sequence.h"

namespace moat {

class Button;
class bedButton;
class bedButton4;
class LineRenderer;
class Text;
class UIImage;

// A grenade: `time` s after it starts it blows (the blast shown, the grenade's body hidden, a noise
// the old woman hears where it was).
class explodeHandgranat : public Behaviour {
public:
    Ref<GameObject> explosion;
    Ref<GameObject> parent;  // the grenade's body
    Prefab brimlaHearSound;  // the noise
    float time = 3;
    bool exploded = false;

    void start() override;
    // Blows at once; a grenade blows once.
    void explodeNow();

private:
    Sequence fuse();
};

// A blast's push: every body within `radius` of it is thrown away from it, harder the nearer it is.
class explosionForce : public Behaviour {
public:
    static constexpr float kUpwards = 3;
    float radius = 5;
    float power = 10;
    void start() override;
};

// A dynamite charge: from `startTime` it counts down on its text and beeps on each whole second; at 1
// it blows (the charge hidden, the blast shown, one last beep) and its text reads 0.
class dynamiteTimer : public Behaviour {
public:
    Ref<Text> countdownText;
    float startTime = 5;
    float currentTime = 0;
    bool updateTime = false;
    Ref<GameObject> Dynamite, Explosion;
    AudioClipPtr pipLjud;
    bool noPip = false;  // the beep of the current second has sounded

    void start() override;
    void update() override;

private:
    int m_second = 0;  // the whole second last beeped
    void pip();
    void showTime();
};

// Removes `dynamite` `timer` s after it starts.
class destroyDynamite : public Behaviour {
public:
    float timer = 3;
    Ref<GameObject> dynamite;
    void start() override;

private:
    Sequence later();
};

// The puffs left and the "empty" text, shown for 3 s.
class checkSprayCounter : public Behaviour {
public:
    static constexpr float kTextTime = 3;
    Ref<GameObject> sprayEmptyText;
    float sprayCounter = 0;
    bool textTimerOnOff = false;
    float textTimer = 0;

    void update() override;
    void checkingSpray();
};

// The spray button: a press lets out one puff of 1 s while puffs are left (a press during a puff
// spends nothing); with none left it only shows the empty text.
class sprayPepper : public Behaviour {
public:
    static constexpr double kPuff = 1.0;
    Ref<GameObject> spray;        // the puff (its own components decide what it does)
    Ref<GameObject> soundHolder;  // sounds while shown
    Ref<Button> btn1;
    bool sprayTime = false;
    Ref<GameObject> checkSpray;   // carries checkSprayCounter

    void start() override;
    void TaskOnClick();
    // A hiding place is left: a puff still hissing stops with it.
    void stopPuff();

private:
    SequenceHandle m_puff{};
    Sequence puff();
};

// On the puff: the old woman caught in it while she looks for the player at his hiding place is
// stunned (blinded and coughing), as a stone to her body stuns her.
class pepperCloud : public Behaviour {
public:
    float reach = 4.5f;  // across the floor, from the puff to her
    Ref<GameObject> brimla;
    void update() override;
};

// The spray is for the bed: while the player lies under one its button shows with him and the puff goes
// out from under that bed; coming out stops a puff still hissing and puts the button away.
class sprayUnderBed : public Behaviour {
public:
    std::vector<Ref<bedButton>> beds;
    Ref<bedButton4> atticBed;
    Ref<GameObject> sprayButton;  // carries sprayPepper
    Ref<GameObject> spray;        // the puff, taken under the bed the player lies under
    void update() override;

private:
    bool m_under = false;
};

// A laser beam: drawn from the laser to what it meets (50 units into the open); a person crossing it
// sets it off: the blast shows and the beam goes.
class laser : public Behaviour {
public:
    static constexpr float kOpenLength = 50;
    Ref<LineRenderer> lr;
    Ref<GameObject> Laser;
    Ref<GameObject> Explosion;
    Ref<GameObject> bob, buck, brimla, granpa, player;
    bool exploded = false;

    void start() override;
    void update() override;
    // Whether what the beam met is a person (or a bone of one).
    static bool crossedBy(const GameObject& hit);
};

class LaserShot : public Behaviour {
public:
    Ref<LineRenderer> lr;
    Ref<GameObject> Laser;
    Ref<GameObject> Explosion;
    void laserGetShot();
};

// The plasma gun's gauge: the gas in its bar becomes the shots it holds, by the stored difficulty.
class plasmaGunChecker : public Behaviour {
public:
    static constexpr float kFillRate = 0.1f;  // of the bar per second while filling
    Ref<GameObject> gameController;
    float gasCylinder = 0;
    float howManyShot = 0;
    Ref<UIImage> fillGasBar;
    Ref<GameObject> fillFuelButton;
    bool plasmaGunLoaded = false;
    Ref<Text> ammoNumber;

    void update() override;
    void FillGas();
    // Gas per shot by difficulty; 0 for a value that has none (the count stays as it was).
    static float gasPerShot(int difficulty);
};

// On the gas cylinder: it shows while the plasma gun is loaded, and glows while a shot is in it.
class checkIfLoaded : public Behaviour {
public:
    Ref<GameObject> gameController;  // carries plasmaGunChecker
    Ref<GameObject> gasCylinder, gasGlow;
    void start() override;
    void update() override;
};

// A plasma bolt: flies straight, bursts where it strikes, and goes after 3 s in any case.
class plasmaProjectileMove : public Behaviour {
public:
    static constexpr double kLife = 3.0;
    float speed = 30;
    Prefab hitPrefab, muzzlePrefab;

    void start() override;
    void fixedUpdate() override;
    void onCollisionEnter(const Collision& c) override;
};

// Taser arrows (tag "taserarrow") that fly into this volume are put back at the return point.
class teleportTaserArrow : public Behaviour {
public:
    Ref<GameObject> taserArrowTelePoint;
    void onTriggerEnter(Collider& other) override;
};

}  // namespace moat

#pragma once
// The third enemy. She never walks: now and then she stands on the floor a few steps in front of the
// player, and she is dangerous only while he looks at her. With her in his view, in range and nothing
// between them, she holds his gaze: the stare of playerCaught pulls his eyes to her and, after a few
// seconds, takes him. Looking away once she has been seen, touching her, an old person walking into
// her, or something coming between them sends her away; she then waits 40 s before she may come back.
// The teddy dropped into the nursery's wall niche ends her for good: she shows herself in the niche,
// fades away and leaves the key in the crib.
//
// Also here: the two apparitions that fade in and out (a floating head and a face), and the volume
// that switches her off in one area.
#include "engine/math/math.h"
#include "engine/scene/behaviour.h"

namespace moat {

class GameObject;
class Rigidbody;

class EnemyAIVorthessa : public Behaviour {
public:
    // How long she stays away after she has gone, and how the teddy's niche shows her.
    static constexpr float kWaitAfterTeleport = 40.0f;
    static constexpr double kComeBackAfterCapture = 20.0;
    static constexpr float kNicheFadeIn = 5.0f, kNicheFadeOutAfter = 7.0f;
    static constexpr float kNicheBodyAlpha = 0.4f, kNicheHairAlpha = 0.5f;
    static constexpr float kNicheFadeInSpeed = 0.3f, kNicheFadeOutSpeed = 0.15f;

    Ref<Rigidbody> myRigidbody;
    Ref<GameObject> gameController;   // EndDay (the blood screen), disableText (the "gone" remark)
    Ref<GameObject> target;           // the player, "Player", looked up at start
    Ref<GameObject> targetSeePoint;   // where on the player his view is judged from
    Ref<GameObject> vorthessaEyes;
    Ref<GameObject> playerCheckPos;   // a sixth of its local height lifts her off the floor she lands on
    Ref<GameObject> playerCam;        // the player's eye: put straight again when she goes
    Ref<GameObject> playerNeck;       // turned with the eye during the stare; put straight with it
    Ref<GameObject> myTransform;
    Ref<GameObject> VorthessaParent;  // what is moved to her hiding place
    bool playerIsDead = false;        // a capture runs: she hides
    bool teddyInVagga = false;        // the teddy is in its niche
    bool goHide = false;
    // Her three ranges, plain distances to the player.
    float minimumRangeSqr = 5, middleRangeSqr = 9, maximumRangeSqr = 16;
    bool isVorthessa = true;
    bool isVisible = false;
    bool vorthessaSeePlayer = false;
    float offScreenDot = 0.8f;
    bool hasPlayedSeenSound = false, hasPlayedSeenSoundFar = false;
    float teleportStart = 45, teleportRepeating = 25;
    Ref<GameObject> vorthessaRight, vorthessaLeft, playerRight, playerLeft;
    float VorthessaTeleportPos = 1.4f;
    float sqrDist = 0;
    Ref<GameObject> SeeSound;    // soundEffects
    Ref<GameObject> Player;      // playerCaught
    Ref<GameObject> PlayerAnim;  // the clip "LookAtVorthessa"
    Ref<GameObject> vorthessaHidePos;
    bool vorthessaActive = false;
    bool vorthessaPassive = false;  // the player lies under a bed
    bool waitToTeleport = false;
    float timeWaitTeleport = 0;
    Ref<GameObject> vorthessaTexture, hairTexture;
    float timerCount = 0;
    bool vorthessaVagga = false, vorthessaIsGone = false;
    Ref<GameObject> vorthessaVaggaPos;
    Ref<GameObject> keyDropPosition;

    void Teleportaway();
    // Tries to appear in front of the player; true when she did.
    bool TeleportEnemy();
    void CheckIfVisible();
    void VorthessaDecisions();
    void waitForTeleport() { waitToTeleport = true; }
    // The end of a day: 20 s later she may come back.
    void startVorthessa();
    // The teddy has fallen into its niche. She is called into it even while she is kept hidden (the
    // niche, her fade and the key she leaves are played by her own steps, which a hidden figure does
    // not take).
    void teddyFellIntoNiche();

    // Where she would stand if she appeared now: false when there is no such place in front of him.
    bool appearancePoint(Vec3& feet) const;

    void start() override;
    void fixedUpdate() override;
    void onTriggerEnter(Collider& other) override;

private:
    void moveTo(const Vec3& position, const Quat& rotation);
    void hideAt(GameObject* place);
    void resetPlayerView();
    void letThePlayerGo();
    void stopStareClip();
    bool playerInPlay() const;
    void niche(float dt);
    bool lineHitsPlayer(bool& anyHit) const;
    bool clearPlace(const Vec3& feet) const;
    void setAlpha(const Ref<GameObject>& part, float a);
    float alphaOf(const Ref<GameObject>& part) const;
    void trace(const char* what) const;
};

// A floating head that looks at its target and fades in and out a few times, then goes.
class VorthessaLookAtPlayer : public Behaviour {
public:
    Ref<GameObject> target;
    bool VorthessaAppear = false;
    bool fadeUpDown = false;  // false: fading in
    float fadeSpeed = 4;
    Ref<GameObject> ParentHead;
    Ref<GameObject> vorthessaTexture, vorthessaHairTexture;

    void onEnable() override;
    void update() override;

private:
    Sequence appear();
};

// A face that stays for 10 s, then fades out and is gone 5 s later.
class vorthessaAppear : public Behaviour {
public:
    bool VorthessaAppear = false;
    bool fadeUpDown = false;
    float fadeSpeed = 0.3f;
    Ref<GameObject> NosTexture;
    Ref<GameObject> eyeLock;

    void start() override;
    void update() override;

private:
    Sequence fade();
};

// Switches her off when the player enters (after sending her away, so no stare is left behind).
class deactivateVorthessa : public Behaviour {
public:
    Ref<GameObject> vorthessa;
    void onTriggerEnter(Collider& other) override;
};

}  // namespace moat

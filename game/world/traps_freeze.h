#pragma once
// Freeze traps. A trap arms once it lies on the floor (red while it falls, green once armed). The
// player stepping on it is frozen in ice for 10 s: he cannot move, the view ices over, the old woman
// hears it and, while he stands frozen, sees him from far. She and the spider set a trap off too
// (steam and its sound) without being held. A trap that went off steams for 3.5 s and arms again only
// when it lands on the floor anew.
#include "engine/audio/audio_clip.h"
#include "engine/render/image.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/scene.h"

namespace moat {

class UIImage;

class freezeTrap : public Behaviour {
public:
    static constexpr double kSteamTime = 3.5;
    static constexpr const char* kTag = "freezetrap";

    Prefab spawnObject;  // her marker template
    Ref<GameObject> Brimla;
    Ref<GameObject> gameController;  // carries PlayerFreeze
    bool trapActivated = false;
    Ref<GameObject> steam;  // carries the steam's ParticleSystem
    ImagePtr red, green;
    Ref<GameObject> rend;   // carries the renderer whose main texture shows red or green
    AudioClipPtr freezeSound;

    void start() override;
    void onTriggerEnter(Collider& other) override;

private:
    void setLook(const ImagePtr& t);
    Sequence steamOut();
};

// On the game controller: the player held in ice, and the thaw.
class PlayerFreeze : public Behaviour {
public:
    static constexpr float kFreezeTime = 10;
    static constexpr float kInFade = 4, kOutFade = 2;
    // Squared, as her eye's ranges are: 200 units, so that she sees the frozen player from far.
    static constexpr float kFrozenSeeRange = 200.0f * 200.0f;
    static constexpr float kForward = 5, kBackward = 4, kSideways = 5;
    static constexpr float kCrouchedSpeed = 1;

    Ref<UIImage> FreezeScreen;
    Ref<GameObject> FreezeScreenTexture;
    bool freezeON = false;
    bool freezeOFF = false;
    Ref<GameObject> Brimla, footstepScriptHolder, player, BrimlaEye;
    Ref<GameObject> crawlButtonParent, joystick, allBedButtons, doorRay, pickUpRay;
    Ref<GameObject> crouchButton;  // carries playerCrawl: a bear trap's hold
    Ref<GameObject> iceBreakSoundHolder;
    bool playerStuckTimer = false;
    float timerCount = kFreezeTime;

    void start() override;
    void update() override;
    void playerFreezeStuck();
    void playerFreezeFree();
    // The day took the player (a capture, the end of the day): the ice goes without a thaw of its own.
    void cancel();

private:
    void fade(float alpha, float seconds);
};

}  // namespace moat

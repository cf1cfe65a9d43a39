#pragma once
// On the old man's animation holder: his footsteps and the shot of his gun. The "shootGun" clip calls
// granpaShoot at the moment the gun goes off (and granpaNoRotate / granpaRotate round it, so that he
// holds his aim while the stock kicks); the shot's flash and smoke come at once, the hit 0.15 s later,
// along a ray from the muzzle: straight at the player when he is near or the spread drawn for this shot
// is nothing, otherwise off to one side by the spread. A shot that reaches nothing is tried again the
// next frame. The player hit is shot dead; the old woman hit goes down as if the player had shot her.
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/scene.h"

namespace moat {

class GameObject;

class GranpaFootstep : public Behaviour {
public:
    static constexpr float kHitDelay = 0.15f;
    static constexpr float kAimedWithin = 8.0f;  // nearer than this every shot goes where he aims
    static constexpr double kEffectLife = 2.0;

    std::vector<AudioClipPtr> footstepBrimla;
    std::vector<AudioClipPtr> footstepGrusBrimla;
    std::vector<AudioClipPtr> footstepWaterBrimla;
    AudioClipPtr shotgunSound;
    bool walkGrus = false;
    bool walkFloor = true;
    bool walkWater = false;
    Ref<GameObject> granpa;  // carries EnemyAIGrandpa
    bool shoot = false;
    Ref<GameObject> shootPoint;
    Ref<GameObject> player;
    Ref<GameObject> playerHitpoint;
    Ref<GameObject> brimla;
    float weaponRange = 50.0f;
    Ref<GameObject> muzzleFlash;
    Prefab impactSound;
    Prefab muzzleSmoke;
    float shootHitTime = 0;
    bool bulletHit = false;
    float Inaccuracy = 0;
    float hitAccMin = -0.5f;
    float hitAccMax = 0.4f;

    void start() override;
    void update() override;

    void step();
    void granpaShoot();
    void granpaNoRotate();
    void granpaRotate();

    // The difficulty's spread (false for a difficulty without one: the scene's values stay).
    static bool difficultySpread(int difficulty, float& lo, float& hi);
    // Whether a shot at this distance with this spread goes straight at the aim point.
    static bool aimedShot(float inaccuracy, float distance) { return inaccuracy <= 0 || distance < kAimedWithin; }

private:
    void drawInaccuracy();
};

}  // namespace moat

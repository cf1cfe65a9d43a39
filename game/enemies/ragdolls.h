#pragma once
// What lives on the bodies of the shot old people: a real ragdoll of the figure's limbs, joined at the
// joints, that is thrown away from the player's gun, thuds as it lands, lies a while and fades; when
// it is gone the enemy's recovery starts counting its return. The old man's drops his shotgun if he
// carried it. Also the doorway that opens for the old woman as she walks through it.
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/scene.h"

namespace moat {

class GameObject;
class Collider;
class MeshRenderer;

// Pushes the body it sits on away from the player's gun ("ShotgunParent") once, harder the farther
// the gun is.
class adForceToBody : public Behaviour {
public:
    static constexpr float kPush = -200.0f;
    Ref<GameObject> shotgun;
    void start() override;
    void fixedUpdate() override;

private:
    bool m_pushed = false;
};

// Replaces its object by a copy of `brimlaRagdoll` at its place 5 s after it appears.
class spawnRagdoll : public Behaviour {
public:
    static constexpr double kDelay = 5.0;
    Prefab brimlaRagdoll;
    void start() override;

private:
    Sequence replace();
};

// A thud when this part of the body lands on the floor.
class ragdollFallSound : public Behaviour {
public:
    AudioClipPtr ObjectLjud;
    void onTriggerEnter(Collider& other) override;
};

// The sound of the falling body by what it falls on; the player walks through the body, never
// against it.
class RagdollTrigger : public Behaviour {
public:
    AudioClipPtr bodyFall, bodyFallGrus, waterSplash;
    void onTriggerEnter(Collider& other) override;
};

// The old woman's lying body: after a while (15 s on Extreme, else fadeStartTime) it fades out over
// timerCount seconds and hands over to her recovery controller; a day that ends fades it at once.
class RagdollShotFade : public Behaviour {
public:
    static constexpr float kFadeRate = 0.2f;  // alpha per second
    static constexpr float kExtremeDelay = 15.0f;

    Ref<GameObject> gameController;
    bool ragdollFade = true;
    Ref<GameObject> rend;            // every renderer below it fades
    Ref<GameObject> weapon;          // hidden as the fade begins
    float fadeStartTime = 10.0f;
    float timerCount = 5.0f;

    void start() override;
    void update() override;

protected:
    virtual bool enemyDown() const;
    virtual bool dayEnds() const;
    virtual void handOver();
    Sequence waitToFade();
    bool m_handedOver = false;

private:
    void fadeStep(float dt);
    std::vector<MeshRenderer*> renderers() const;
    bool m_shaded = false;
};

// The old man's lying body: the same, and his shotgun falls beside him if he carried it.
class GranpaRagdollShotFade : public RagdollShotFade {
public:
    Prefab newShotgun;
    Ref<GameObject> dropShotgunPoint;
    Ref<GameObject>& Bat = weapon;

    void start() override;

protected:
    bool enemyDown() const override;
    bool dayEnds() const override;
    void handOver() override;
};

// The kitchen doorway that opens its door for the old woman as she walks into it, and shuts it behind
// her if it opened it.
class BrimlaGranpaOpenDoorTrigger : public Behaviour {
public:
    Ref<GameObject> door;
    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;

private:
    bool m_opened = false;
    int m_inside = 0;
};

}  // namespace moat

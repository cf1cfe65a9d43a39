#pragma once
// What a dropped item does when it lands. The drop templates carry HandObjectFalls: every touch of a
// "floor" plays the landing sound and tells the old woman where the noise came from; a rug or water
// silences the copy for good; a copy that fell out of the level is put back. A new drop is a new
// copy, so an item once silenced makes its noise again when it is dropped again.
#include "engine/audio/audio_clip.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/scene.h"

namespace moat {

class Collider;
class GameObject;

class HandObjectFalls : public Behaviour {
public:
    Ref<GameObject> Brimla;          // "BrimlaParent", found when the copy starts
    Prefab spawnObject;              // the noise marker template
    Ref<GameObject> ParentObject;    // the item the trigger belongs to
    AudioClipPtr ObjectLjud;         // the landing sound
    AudioClipPtr waterSplash;
    Ref<GameObject> resetPoint;      // "ObjectResetPoint"
    Ref<GameObject> vallgravSpawn;   // "ObjectSpawnpointVallgrav"
    bool noSound = false;            // landed on a rug or in water: silent from then on
    bool noicePlayed = false;

    void start() override;
    void fixedUpdate() override;
    void onTriggerEnter(Collider& other) override;

private:
    void play(const AudioClipPtr& clip);
    void alarm();
    void moveTo(const Ref<GameObject>& point);

    bool m_landed = false;  // a floor was touched in the last physics step
};

}  // namespace moat

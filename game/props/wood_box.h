#pragma once
// The crate in the garage that holds the car battery. The crowbar breaks it open: the crate is swapped
// for a heap of broken boards, its lid and sides go, and the battery inside can be taken.
#include "engine/audio/audio_clip.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/scene.h"

namespace moat {

class GameObject;

class WoodBoxControl : public Behaviour {
public:
    Ref<GameObject> Box;       // the crate's lid (its collider and look)
    Ref<GameObject> BoxSides;  // the slats round it
    Prefab BreakBox;           // the broken boards
    AudioClipPtr brakeWood;

    void DestroyBox();
    bool broken() const { return m_broken; }

private:
    bool m_broken = false;
};

}  // namespace moat

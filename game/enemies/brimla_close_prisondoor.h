#pragma once
// The torture-room cell. The first time the old woman walks in without seeing the player, she stops
// and searches there a few seconds, the radio in the cell goes quiet and the camera stops beeping.
// Once the player has been inside, it never fires again (and he no longer counts as hiding).
#include "engine/scene/behaviour.h"

namespace moat {

class GameObject;
class EnemyAIBrimla;

class brimlaClosePrisondoor : public Behaviour {
public:
    Ref<GameObject> brimla;        // "BrimlaParent"; looked up when it is not set
    Ref<GameObject> noiceObjects;  // the radio in the cell
    Ref<GameObject> camSound;      // the camera lamp (camLampBlink)
    bool firstTime = false;
    bool playerEscaped = false;
    bool doorClosed = true;

    // The search she makes in the cell.
    static constexpr float kSearchLeft = 4.0f;

    void onTriggerEnter(Collider& other) override;
    void onTriggerStay(Collider& other) override;

private:
    EnemyAIBrimla* ai();
};

}  // namespace moat

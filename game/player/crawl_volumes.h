#pragma once
// The volumes of the low places. Under the stairs (hideCrouchButton) the crouch button goes while the
// player is inside, so he cannot stand up into the ceiling. A crawl hole (crawlHoleTrigger) and the
// ventilation duct (crawlVentilTrumma) also hide him from the old woman: inside, she neither sees him
// nor counts him as in the open; the duct also blinds her eye object until he comes out.
#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"
#include "game/player/player_presence.h"

namespace moat {

class GameObject;

class hideCrouchButton : public Behaviour {
public:
    Ref<GameObject> crouchButton;

    void onTriggerStay(Collider& other) override;
    void onTriggerExit(Collider& other) override;

private:
    PlayerPresence m_player;
};

class crawlHoleTrigger : public Behaviour {
public:
    Ref<GameObject> brimla;  // the old woman (EnemyAIBrimla on it)
    Ref<GameObject> brimlaEyes;
    Ref<GameObject> crouchButton;

    void onTriggerStay(Collider& other) override;
    void onTriggerExit(Collider& other) override;

private:
    PlayerPresence m_player;
};

class crawlVentilTrumma : public Behaviour {
public:
    Ref<GameObject> brimla;
    Ref<GameObject> brimlaEyes;
    Ref<GameObject> crouchButton;

    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;

private:
    PlayerPresence m_player;
};

}  // namespace moat

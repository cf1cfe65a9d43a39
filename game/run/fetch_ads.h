#pragma once
// Going back to the main menu, from the endings, the game-over films and the in-game "leave". Leaving
// by choice covers the scene with black, puts the options and the enemies away and loads the menu at
// once: a player who asked to leave is not made to sit through an ad first (the ads belong to the
// day cycle).
//
// Both operations work on a disabled behaviour: the films enable it and call toMainMenu() at once.
#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"

namespace moat {

class GameObject;

class FetchAds : public Behaviour {
public:
    Ref<GameObject> blackScreen;   // shown at once, so the scene is not seen again while the menu loads
    Ref<GameObject> optionMenu;    // hidden: the leave was asked from it
    Ref<GameObject> brimla, granpa, vorthessa;

    // Time scale 1, sound resumed, and the scene "Menu" loaded at the end of the frame. A second call while the load
    // is pending changes nothing.
    void toMainMenu();
    // Cover, hide, then toMainMenu(). Once per scene.
    void leave();

    bool leaving() const { return m_leaving; }

private:
    bool m_leaving = false;    // leave has started
    bool m_loading = false;    // the menu has been asked for
};

}  // namespace moat

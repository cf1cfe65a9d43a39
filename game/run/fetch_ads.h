#pragma once
// Going back to the main menu, from the endings, the game-over films and the in-game "leave". Leaving
// by choice first covers the scene, puts the enemies away and shows an interstitial when one is ready;
// the menu loads when that ad has gone (closed or failed), never under it.
//
// Both operations work on a disabled behaviour: the films enable it and call toMainMenu() at once.
#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"
#include "game/core/ad_service.h"

namespace moat {

class GameObject;

class FetchAds : public Behaviour {
public:
    Ref<GameObject> blackScreen;   // shown at once, so the scene under the ad is not seen again
    Ref<GameObject> optionMenu;    // hidden: the leave was asked from it
    Ref<GameObject> brimla, granpa, vorthessa;

    // Time scale 1, sound resumed, and the scene "Menu" loaded at the end of the frame. A second call while the load
    // is pending changes nothing.
    void toMainMenu();
    // Cover, hide, then an interstitial if one is ready (the game stands still while it shows), then
    // toMainMenu(). Without an ad service or a ready ad it goes to the menu at once. Once per scene.
    void playAds();

    bool adShowing() const { return m_adShowing; }
    bool leaving() const { return m_leaving; }

    void onDestroy() override;

private:
    void onAd(AdEvent e);
    AdService::Subscription m_adSubscription;
    bool m_leaving = false;    // playAds has started
    bool m_adShowing = false;  // waiting for the ad to go
    bool m_loading = false;    // the menu has been asked for
};

}  // namespace moat

/*
 * Gets the game back to the menu: leave() covers and hides what the player sees, then hands over
 * to toMainMenu(), which asks for the scene load.
 */
#include "game/run/fetch_ads.h"

#include "engine/core/app.h"
#include "engine/core/engine.h"
#include "engine/audio/audio.h"
#include "engine/scene/gameobject.h"
#include "engine/time/time.h"
#include "engine/trace/trace.h"
#include "game/core/objects.h"

namespace moat {

void FetchAds::toMainMenu() {
    // The menu runs: whatever paused the game (the options) is over, sound included.
    time().setTimeScale(1);
    if (Audio* a = engine().findService<Audio>()) a->setPaused(false);
    // Time scale and sound are restored above this guard, so a repeated call still lifts a pause.
    if (m_loading) return;
    m_loading = true;
    trace().emit(TraceCat::Game, [] { return TraceData().field("event", "toMainMenu"); });
    app().loadScene("Menu");
}

void FetchAds::leave() {
    if (m_leaving || m_loading) return;
    m_leaving = true;
    show(blackScreen, true);
    show(optionMenu, false);
    show(brimla, false);
    show(granpa, false);
    show(vorthessa, false);
    toMainMenu();
}

}  // namespace moat

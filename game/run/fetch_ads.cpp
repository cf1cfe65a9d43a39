#include "game/core/objects.h"
#include "game/run/fetch_ads.h"

#include "engine/app/app.h"
#include "engine/app/engine.h"
#include "engine/audio/audio.h"
#include "engine/scene/gameobject.h"
#include "engine/time/time.h"
#include "engine/trace/trace.h"

namespace moat {

void FetchAds::toMainMenu() {
    // The menu runs: whatever paused the game (the options, an ad) is over, sound included.
    time().setTimeScale(1);
    if (Audio* a = engine().findService<Audio>()) a->setPaused(false);
    if (m_loading) return;
    m_loading = true;
    m_adShowing = false;
    m_adSubscription.reset();
    trace().emit(TraceCat::Game, [] { return TraceData().field("event", "toMainMenu"); });
    app().loadScene("Menu");
}

void FetchAds::playAds() {
    if (m_leaving || m_loading) return;
    m_leaving = true;
    show(blackScreen, true);
    show(optionMenu, false);
    show(brimla, false);
    show(granpa, false);
    show(vorthessa, false);

    AdService* ads = findAdService(engine());
    if (!ads || !ads->isInterstitialReady()) {
        toMainMenu();
        return;
    }
    // Listening and paused before the show: an ad that ends inside the call reports it at once, and
    // the menu must then load (with time running) rather than wait for an event already gone.
    m_adShowing = true;
    m_adSubscription = ads->subscribe([this](AdEvent e) { onAd(e); });
    time().setTimeScale(0);
    trace().emit(TraceCat::Game, [] { return TraceData().field("event", "leaveAd"); });
    ads->showInterstitial();
}

void FetchAds::onAd(AdEvent e) {
    if (!m_adShowing) return;
    switch (e) {
        case AdEvent::Closed:
        case AdEvent::FailedToShow:
        case AdEvent::FailedToLoad: toMainMenu(); break;
        case AdEvent::Ready:
        case AdEvent::Opened:
        case AdEvent::Clicked:
        case AdEvent::Shown: break;
    }
}

void FetchAds::onDestroy() {
    // A card torn down with the scene reports its close; nothing of this scene is left to act on it.
    m_adShowing = false;
    m_adSubscription.reset();
}

}  // namespace moat

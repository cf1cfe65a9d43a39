/*
 * Takes the game from launch to the menu and decides when the ad service may start. Two stored
 * values form the gate: GDPRoption says that the privacy question was answered, and GDPRconsent
 * holds the answer. startAdsIfConsentKnown() will not start the service while the first is 0, and
 * both answer() methods write the pair before calling it. The remaining behaviours set the frame
 * rate and the sound and swap panels.
 */
#include "game/frontend/startup.h"

#include <cstdio>

#include "engine/core/app.h"
#include "engine/audio/audio.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/gameobject.h"
#include "engine/scene/scene.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphic.h"
#include "game/core/ad_service.h"
#include "game/core/objects.h"
#include "game/core/stored_settings.h"
#include "game/frontend/web_links.h"

namespace moat {

namespace {
// The sale flag is the inverse of the consent: a player who accepts sends "false", one who refuses
// sends "true".
void tellConsent(AdService& ads, bool consent) {
    ads.setConsent(consent);
    ads.setMetaData("do_not_sell", consent ? "false" : "true");
}
}  // namespace

void splashScreenStart::start() {
    const bool returning = stored::read(prefs(), stored::GDPRoption) != 0;
    if (Button* b = skipButton.get()) {
        b->gameObject().setActive(returning);
        b->onClick.addListener(this, [this] { skip(); });
    }
    startSequence(splash(), "splash");
}

void splashScreenStart::skip() {
    // Both a tap and the end of the splash sequence arrive here; the flag lets only the first of
    // them load the menu.
    if (m_leaving) return;
    m_leaving = true;
    app().loadScene("Menu");
}

Sequence splashScreenStart::splash() {
    co_await wait(kTextAfter);
    show(text, true);
    co_await wait(kMenuAfter);
    skip();
}

// May be called repeatedly: a service already running returns true at once, without being told the
// consent again, so a changed answer has to be passed on by the caller. On a real start the
// consent goes in before initialize().
bool startAdsIfConsentKnown(Engine& engine, const std::string& appKey) {
    AdService* ads = findAdService(engine);
    if (!ads) return false;
    if (ads->initialized()) return true;
    const Prefs& p = engine.prefs();
    if (stored::read(p, stored::GDPRoption) == 0) return false;
    tellConsent(*ads, stored::read(p, stored::GDPRconsent) == stored::kConsentGiven);
    ads->advertiserId();
    ads->initialize(appKey);
    return true;
}

void MyAppStart::start() { startAdsIfConsentKnown(engine(), appKey); }

void MyAppStart::OnApplicationPause(bool paused) {
    std::printf("moathouse: application %s\n", paused ? "paused" : "resumed");
    if (AdService* ads = findAdService(engine())) ads->setApplicationPaused(paused);
}

void SetTargetFramerate::start() {
    const int hz = app().refreshRate();
    // A 120 Hz screen gives a target of 120; a reported rate of 0 or less falls back to 60.
    app().setTargetFrameRate(hz > 0 ? hz : kFallbackRate);
    app().setVSyncCount(0);
}

void LoadVideos::start() {
    if (Audio* a = engine().findService<Audio>()) {
        a->setListenerVolume(1);
        a->setPaused(false);
    }
}

void StartTheApp::start() {
    const bool firstLaunch = stored::read(prefs(), stored::GDPRoption) == 0;
    show(GDPRmenu, firstLaunch);
    show(menuButtons, !firstLaunch);
}

// GDPRoption must be stored before startAdsIfConsentKnown(), which would otherwise still see an
// unanswered question. The direct tellConsent() covers a service that is already running, where
// that call returns early.
void CheckingGDPR::answer(bool consent) {
    stored::write(prefs(), stored::GDPRconsent, consent ? stored::kConsentGiven : stored::kConsentRefused);
    stored::write(prefs(), stored::GDPRoption, 1);
    if (AdService* ads = findAdService(engine())) tellConsent(*ads, consent);
    startAdsIfConsentKnown(engine(), MyAppStart::appKey);
    show(GDPRmenu, false);
    show(menuButtons, true);
}

// Here a running service hears the new answer first and the store is written last, but both writes
// must still come before the final call, which reads them.
void CheckingGDPRoption::answer(bool consent) {
    if (AdService* ads = findAdService(engine())) tellConsent(*ads, consent);
    show(GDPRmenu, false);
    show(menuButtons, true);
    stored::write(prefs(), stored::GDPRconsent, consent ? stored::kConsentGiven : stored::kConsentRefused);
    stored::write(prefs(), stored::GDPRoption, 1);
    startAdsIfConsentKnown(engine(), MyAppStart::appKey);
}

void clickPrivacyOption::start() {
    if (!btn1) btn1 = gameObject().getComponent<Button>();
    if (btn1) btn1->onClick.addListener(this, [this] { open(); });
}

void clickPrivacyOption::open() {
    show(GDPRmenu, true);
    show(menuButtons, false);
}

void clickMoreInfo::start() {
    if (!btn1) btn1 = gameObject().getComponent<Button>();
    if (btn1) btn1->onClick.addListener(this, [this] { open(); });
}

void clickMoreInfo::open() {
    // Loaded on each press, so an edited links.ini counts without a restart.
    const std::string url = WebLinks::load(prefs().folder()).infoURL;
    if (app().openURL(url)) return;
    if (Text* t = fallback.get()) {
        t->setText("No browser could be opened. The page is at " + (url.empty() ? std::string("(no address set)") : url));
        t->gameObject().setActive(true);
    }
}

void BetweenScenesValues::start() {
    if (!gameObject().transform().parent()) scene().dontDestroyOnLoad(&gameObject());
}

}  // namespace moat

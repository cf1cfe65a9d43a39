/*
 * Connects on/off toggles with their stored settings and with the music holders, menu image and
 * render quality they control. StoredToggle::start() shows what the subclass's shownAtStart()
 * returns and then listens; later changes go to changed(), which stores them and applies any
 * effect. The music and nightmare settings are shared: music picks its holder by the look, and a
 * change of look swaps holders only while music is on. The quality and music source classes near
 * the end read the same store without StoredToggle.
 */
#include "game/frontend/menu_toggles.h"

#include "engine/audio/audio.h"
#include "engine/prefs/prefs.h"
#include "engine/render/renderer.h"
#include "engine/scene/gameobject.h"
#include "engine/ui/controls.h"
#include "game/core/objects.h"
#include "game/frontend/nightmare_look.h"

namespace moat {

namespace {
bool musicOn(const Prefs& p) { return stored::read(p, stored::musikOnOff) == stored::kMusicOn; }
bool nightmare(const Prefs& p) { return stored::read(p, stored::NightMareOnOff) == 1; }
}  // namespace

void StoredToggle::start() {
    const int shown = shownAtStart();
    if (shown >= 0) showOn(shown == 1);
    // Listening begins after the stored value is shown, and showOn() sends no event, so starting
    // up does not write the setting back.
    if (m_Toggle) m_Toggle->onValueChanged.addListener(this, [this](bool on) { changed(on); });
}

void StoredToggle::showOn(bool on) {
    if (m_Toggle) m_Toggle->setIsOnWithoutNotify(on);
}

// --- nightmare ---------------------------------------------------------------------------------

int nightmareOnOff::shownAtStart() const {
    const int32_t v = stored::read(prefs(), stored::NightMareOnOff);
    return v == 0 || v == 1 ? v : -1;
}

void nightmareOnOff::changed(bool on) {
    stored::write(prefs(), stored::NightMareOnOff, on ? 1 : 0);
    auto* image = imageHolder ? imageHolder->getComponent<ChangeTextureNightmareMenu1>() : nullptr;
    if (image) on ? image->ChangeImageNightmare() : image->ChangeImageOriginal();
    // With music off the holders are left alone; otherwise choosing a look would bring back music
    // the player had turned off.
    if (musicOn(prefs())) {
        show(NightmareMusicHolder, on);
        show(musicHolder, !on);
    }
}

void nightmareOnOff::update() {
    // Follows the store on each update, so a change made elsewhere shows here too. No event is
    // sent, so this does not lead back into changed().
    if (m_Toggle) showOn(stored::read(prefs(), stored::NightMareOnOff) != 0);
}

// --- music -------------------------------------------------------------------------------------

int stopMusicMenu::shownAtStart() const {
    const int32_t v = stored::read(prefs(), stored::musikOnOff);
    // The result is the toggle's state, not the stored number: a stored 0, which is music on,
    // gives 1.
    return v == stored::kMusicOn ? 1 : v == stored::kMusicOff ? 0 : -1;
}

void stopMusicMenu::changed(bool on) {
    stored::write(prefs(), stored::musikOnOff, on ? stored::kMusicOn : stored::kMusicOff);
    // Changes only the holder of the current look; nightmareOnOff hides the other one when it
    // swaps them.
    show(nightmare(prefs()) ? musicHolderNightmare : musicHolder, on);
}

int musicOnOffInGame::shownAtStart() const {
    const int32_t v = stored::read(prefs(), stored::musikOnOff);
    return v == stored::kMusicOn ? 1 : v == stored::kMusicOff ? 0 : -1;
}

void musicOnOffInGame::changed(bool on) {
    stored::write(prefs(), stored::musikOnOff, on ? stored::kMusicOn : stored::kMusicOff);
    if (on) {
        show(nightmare(prefs()) ? NightmareMusicHolder : musicHolder, true);
    } else {
        // Hiding both means that turning music off does not depend on which look was in force when
        // it came on.
        show(musicHolder, false);
        show(NightmareMusicHolder, false);
    }
}

void ClickOnOffMusic::start() {
    StoredToggle::start();
    const int32_t v = stored::read(prefs(), stored::musikOnOff);
    // Only off is applied here; with music on, the holder keeps the state it already has.
    if (v == stored::kMusicOff) show(musicHolder, false);
}

int ClickOnOffMusic::shownAtStart() const {
    const int32_t v = stored::read(prefs(), stored::musikOnOff);
    return v == stored::kMusicOn ? 1 : v == stored::kMusicOff ? 0 : -1;
}

void ClickOnOffMusic::changed(bool on) {
    stored::write(prefs(), stored::musikOnOff, on ? stored::kMusicOn : stored::kMusicOff);
    show(musicHolder, on);
}

// --- intro, fog, locks ---------------------------------------------------------------------------

int ShowIntroOrNot::shownAtStart() const {
    const int32_t v = stored::read(prefs(), stored::introOnOff);
    return v == stored::kIntroPlays ? 1 : v == stored::kIntroSkipped ? 0 : -1;
}

void ShowIntroOrNot::changed(bool on) {
    // Only the setting changes; nothing is shown or hidden here.
    stored::write(prefs(), stored::introOnOff, on ? stored::kIntroPlays : stored::kIntroSkipped);
}

int FogOnOff::shownAtStart() const {
    // key() is virtual, so this same code serves LocksOnOff with its own setting. A stored 0 shows
    // off only while fogOnExtreme is 0; otherwise -1 leaves the toggle as it is, even though the
    // store says 0.
    const int32_t v = stored::read(prefs(), key());
    if (v == 1) return 1;
    if (v == 0) return stored::read(prefs(), stored::fogOnExtreme) != 0 ? -1 : 0;
    return -1;
}

void FogOnOff::changed(bool on) {
    if (on) {
        // With fogOnExtreme at 1 and the key at 0, turning on writes nothing, and update() then
        // gets -1 and leaves the toggle on. With fogOnExtreme at 0 the key becomes 1.
        if (stored::read(prefs(), stored::fogOnExtreme) == 0) stored::write(prefs(), key(), 1);
    } else {
        stored::write(prefs(), key(), 0);
    }
}

void FogOnOff::update() {
    const int shown = shownAtStart();
    // The test for -1 matters on each update: without it a toggle held by fogOnExtreme would be
    // switched straight back off.
    if (shown >= 0) showOn(shown == 1);
}

// --- quality -------------------------------------------------------------------------------------

void graphicsSettings::start() {
    const int32_t v = stored::read(prefs(), stored::graphSettings);
    auto lock = [](Toggle* on, Toggle* off) {
        if (on) on->setIsOnWithoutNotify(true), on->setInteractable(false);
        if (off) off->setIsOnWithoutNotify(false), off->setInteractable(true);
    };
    // A stored 0 means high and 1 means low. The flag goes up along with the lock, so choosing the
    // quality already in force returns at once. Any other value raises neither flag and leaves
    // both toggles as they are.
    if (v == 0) highOn = true, lock(highQualityToggle.get(), lowQualityToggle.get());
    if (v == 1) lowOn = true, lock(lowQualityToggle.get(), highQualityToggle.get());
    // Only the turn on chooses, as for the difficulty toggles.
    if (lowQualityToggle)
        lowQualityToggle->onValueChanged.addListener(this, [this](bool on) {
            if (on) SetLowQuality();
        });
    if (highQualityToggle)
        highQualityToggle->onValueChanged.addListener(this, [this](bool on) {
            if (on) SetHighQuality();
        });
}

void graphicsSettings::SetLowQuality() {
    // lowOn is raised before setIsOn(true) below, whose event can lead back here; the second call
    // then stops at this test.
    if (lowOn) return;
    lowOn = true;
    highOn = false;
    // The renderer counts the other way from the store: low is level 0 here but is stored as 1.
    if (Renderer* r = engine().findService<Renderer>()) r->setQualityLevel(0);
    stored::write(prefs(), stored::graphSettings, 1);
    if (lowQualityToggle) lowQualityToggle->setIsOn(true), lowQualityToggle->setInteractable(false);
    if (highQualityToggle) highQualityToggle->setInteractable(true);
}

void graphicsSettings::SetHighQuality() {
    if (highOn) return;
    highOn = true;
    lowOn = false;
    if (Renderer* r = engine().findService<Renderer>()) r->setQualityLevel(1);
    stored::write(prefs(), stored::graphSettings, 0);
    if (highQualityToggle) highQualityToggle->setIsOn(true), highQualityToggle->setInteractable(false);
    // Choosing low locked this toggle, so without the unlock the player could not go back to low.
    if (lowQualityToggle) lowQualityToggle->setInteractable(true);
}

void setGameQuality::start() {
    Renderer* r = engine().findService<Renderer>();
    if (!r) return;
    const int32_t v = stored::read(prefs(), stored::graphSettings);
    // Makes the same crossing as the two Set methods: stored 1 becomes level 0 and stored 0
    // becomes level 1. Any other value keeps the renderer's present level.
    if (v == 1) r->setQualityLevel(0);
    if (v == 0) r->setQualityLevel(1);
}

// --- holders -------------------------------------------------------------------------------------

void musicControll::start() { show(musicHolder, musicOn(prefs())); }

void stopMusik::start() {
    AudioSource* s = gameObject().getComponent<AudioSource>();
    // Set before the test for a source, so the flag matches the store even on an object with no
    // AudioSource.
    musicOnOff = musicOn(prefs());
    if (!s) return;
    // Off stops the source explicitly, which also covers one that is already playing.
    musicOnOff ? s->play() : s->stop();
}

void stopMusik::turnOn() {
    musicOnOff = true;
    // Stored whether or not there is a source to play, so the toggles and musicControll find the
    // change when they next read the setting.
    stored::write(prefs(), stored::musikOnOff, stored::kMusicOn);
    if (auto* s = gameObject().getComponent<AudioSource>()) s->play();
}

void stopMusik::turnOff() {
    musicOnOff = false;
    stored::write(prefs(), stored::musikOnOff, stored::kMusicOff);
    if (auto* s = gameObject().getComponent<AudioSource>()) s->stop();
}

}  // namespace moat

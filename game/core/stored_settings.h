#pragma once
// Every stored setting of the game in one place: its key (case-sensitive, spelled as on disk), the
// values it takes and what an absent key (read as 0) means. The store itself is the engine's Prefs;
// nothing here caches a value, so a reader that asks at the moment of use sees a change at once.
//
// Keys are written only by the menu and option controls, the day start ("randomNR"), the game-over
// selector ("GameOverSceneData") and the endings ("teddyInPlace"); gameplay code only reads.
#include <cstdint>

#include "engine/prefs/prefs.h"

namespace moat::stored {

// A key and the value an absent key stands for. Most defaults are 0; the player's picture and sound
// levels read as their full or usual value until the player moves their slider.
struct Key {
    const char* name;
    int32_t absent = 0;
};

// Difficulty, set by the five difficulty toggles.
inline constexpr Key DifficultyData{"DifficultyData"};
enum Difficulty : int32_t { Easy = 0, Normal = 1, Hard = 2, Extreme = 3, Practice = 4 };

// Which enemies hunt; forced to Both while Practice is picked in the menu.
inline constexpr Key brimlagrampsboth{"brimlagrampsboth"};
enum EnemyChoice : int32_t { BothEnemies = 0, OnlyOldWoman = 1, OnlyOldMan = 2 };

// 1: nightmare mode (colours, textures, music).
inline constexpr Key NightMareOnOff{"NightMareOnOff"};
// 0: music on, 1: music off.
inline constexpr Key musikOnOff{"musikOnOff"};
inline constexpr int32_t kMusicOn = 0, kMusicOff = 1;
// 0: the intro film plays, 1: it is skipped.
inline constexpr Key introOnOff{"introOnOff"};
inline constexpr int32_t kIntroPlays = 0, kIntroSkipped = 1;
// The look sensitivity, the slider value truncated to a whole number. Absent: the slider stores 150
// the first time it starts, and the game scene uses 150 meanwhile.
inline constexpr Key SensSlideData{"SensSlideData"};
inline constexpr int32_t kDefaultSensitivity = 150;
// 0: high quality (engine quality level 1), 1: low quality (level 0).
inline constexpr Key graphSettings{"graphSettings"};
// Which game-over film plays next: 0 the first, 1 the second; flipped at each game over.
inline constexpr Key GameOverSceneData{"GameOverSceneData"};
// The item layout of the last run: 1..5 for layouts 1..5, 0 for layout 6 or no run yet.
inline constexpr Key randomNR{"randomNR"};
inline constexpr int32_t kLayoutCount = 6;
// 1: the second variant of the winning end film. The winning endings store 0.
inline constexpr Key teddyInPlace{"teddyInPlace"};
// The player's picture and sound, set in the settings panel, in percent.
// Brightness 50..200 (100: as made), applied to the finished picture so black stays black.
inline constexpr Key brightness{"brightness", 100};
inline constexpr int32_t kBrightnessMin = 50, kBrightnessMax = 200;
// Everything heard, and every sound but the music: 0..100.
inline constexpr Key soundVolume{"soundVolume", 100};
inline constexpr Key effectsVolume{"effectsVolume", 100};
// Captions of the sounds that matter: 1 on; off until the player turns them on.
inline constexpr Key captionsOnOff{"captionsOnOff"};
// Their text size, 0 small, 1 normal, 2 large; and the band behind them, 0..100 percent opaque.
inline constexpr Key captionSize{"captionSize", 1};
inline constexpr Key captionBackground{"captionBackground", 60};
// A stored percentage as a fraction, kept inside the key's range.
inline float percent(const Prefs& prefs, const Key& key, int32_t lo, int32_t hi) {
    const int32_t v = prefs.getInt(key.name, key.absent);
    return static_cast<float>(v < lo ? lo : v > hi ? hi : v) / 100.0f;
}

// Menu options without an effect in play yet.
inline constexpr Key fogOnOff{"fogOnOff"};
inline constexpr Key twoLocksOnOff{"twoLocksOnOff"};
// Not 0: switching fog or two locks on is not stored, and those toggles are not forced off.
inline constexpr Key fogOnExtreme{"fogOnExtreme"};
// 1: the privacy-consent question has been answered (either way).
inline constexpr Key GDPRoption{"GDPRoption"};
// The answer itself, passed to the ad service at every launch: 1 given, 2 refused, 0 not known (an
// answer given before this key existed counts as refused, the safe reading).
inline constexpr Key GDPRconsent{"GDPRconsent"};
inline constexpr int32_t kConsentGiven = 1, kConsentRefused = 2;
// Tested for Practice (4) like DifficultyData; nothing writes it.
inline constexpr Key DiffData{"DiffData"};
// 1: the enemies wade in water volumes; nothing writes it.
inline constexpr Key haveGuests{"haveGuests"};
// 1: an extra step at the end of the winning end film; nothing writes it.
inline constexpr Key ADSon{"ADSon"};

inline int32_t read(const Prefs& prefs, const Key& key) { return prefs.getInt(key.name, key.absent); }
inline void write(Prefs& prefs, const Key& key, int32_t value) { prefs.setInt(key.name, value); }

// The look sensitivity the game scene starts with: the stored value, or 150 before any was stored.
inline int32_t sensitivity(const Prefs& prefs) {
    const int32_t v = read(prefs, SensSlideData);
    return v == 0 ? kDefaultSensitivity : v;
}
// How a slider value is stored: truncated toward zero (150.7 is kept as 150).
inline int32_t sensitivityToStore(float sliderValue) { return static_cast<int32_t>(sliderValue); }

// The layout cycle over runs. A stored r of 0..5 gives layout r+1 and stores (r+1) mod 6; any other
// value (a damaged store, a hand edit) is not a layout: the caller draws one and the cycle restarts.
struct LayoutStep {
    int layout;      // 1..6, or 0 when the caller must draw one
    int32_t toStore;
};
inline LayoutStep nextLayout(int32_t stored) {
    if (stored >= 0 && stored < kLayoutCount) return {stored + 1, (stored + 1) % kLayoutCount};
    return {0, 0};
}

}  // namespace moat::stored

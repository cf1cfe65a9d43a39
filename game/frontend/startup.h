#pragma once
// Start-up: the splash, the ad service's start, the frame rate, the sound, and the privacy consent
// the menu asks for on the first launch.
//
// Consent. The answer itself is stored ("GDPRconsent") next to the fact that one was given
// ("GDPRoption"), and passed to the ad service before it starts at every launch. On a first launch the
// service is not started until the player has answered.
#include <string>

#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"
#include "engine/sequence/sequence.h"

namespace moat {

class GameObject;
class Button;
class Text;

class splashScreenStart : public Behaviour {
public:
    static constexpr double kTextAfter = 0.5, kMenuAfter = 14.0;  // the menu loads 14.5 s in
    Ref<GameObject> text;
    // A full-screen tap target: after the first launch (the privacy question answered) a tap goes
    // straight to the menu. The first launch plays the splash through.
    Ref<Button> skipButton;
    void start() override;
    void skip();

private:
    bool m_leaving = false;
    Sequence splash();
};

// Passes a stored consent answer to the ad service and starts it; nothing before an answer exists.
// Returns whether the service is started (now or before).
bool startAdsIfConsentKnown(Engine& engine, const std::string& appKey);

class MyAppStart : public Behaviour {
public:
    static inline std::string appKey = "4d6f6174";
    void start() override;
    // The platform tells the game it went to the background or came back.
    void OnApplicationPause(bool paused);
};

class SetTargetFramerate : public Behaviour {
public:
    static constexpr int kFallbackRate = 60;
    void start() override;
};

class LoadVideos : public Behaviour {
public:
    void start() override;
};

// The first launch shows the consent panel in place of the menu buttons.
class StartTheApp : public Behaviour {
public:
    Ref<GameObject> GDPRmenu, menuButtons;
    void start() override;
};

class CheckingGDPR : public Behaviour {
public:
    Ref<GameObject> GDPRmenu, menuButtons;
    void AcceptGdprButton() { answer(true); }
    void RejectGdprButton() { answer(false); }

protected:
    virtual void answer(bool consent);
};

// The same panel opened again from the options; the store is written after the panel is hidden.
class CheckingGDPRoption : public CheckingGDPR {
protected:
    void answer(bool consent) override;
};

class clickPrivacyOption : public Behaviour {
public:
    Ref<GameObject> GDPRmenu, menuButtons;
    Ref<Button> btn1;
    void start() override;
    void open();
};

// Opens the privacy page; where no browser can open it, `fallback` says so and gives the address.
class clickMoreInfo : public Behaviour {
public:
    Ref<Button> btn1;
    Ref<Text> fallback;
    void start() override;
    void open();
};
class clickMoreInfo2 : public clickMoreInfo {};

// Kept across scene loads (one copy: a second one built by a reload goes at once).
class BetweenScenesValues : public Behaviour {
public:
    static inline bool difficultyEasy = false, difficultyMedium = false, difficultyHard = false;
    void start() override;
};

}  // namespace moat

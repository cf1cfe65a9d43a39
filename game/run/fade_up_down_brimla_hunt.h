#pragma once
// The chase music, on the hunt-music holder. While either old person chases the player the hunt loop
// on this object swells to 0.7 (0.2 a second, 3.5 s from silence) and the normal music on InGameMusic
// drops out at the same rate; once nobody chases, the hunt loop dies away at 0.12 a second (about
// 5.8 s from 0.7) while the normal music comes back up to 0.2. A lost run fades both out for good.
// JumpscareSound is shown once per chase; a new chase may show it again only after the hunt music
// of the last one has died away.
#include "engine/scene/behaviour.h"

namespace moat {

class GameObject;

class fadeUpDownBrimlaHunt : public Behaviour {
public:
    static constexpr float kHuntFull = 0.7f;
    static constexpr float kNormalFull = 0.2f;
    static constexpr float kChaseRate = 0.2f;    // both sources, per second, during a chase
    static constexpr float kCalmRate = 0.12f;    // both sources, per second, after it
    static constexpr float kGameOverNormalRate = 0.3f;
    static constexpr float kGameOverHuntRate = 0.12f;

    Ref<GameObject> InGameMusic;  // its source plays the normal music
    bool brimlaHunting = false;
    bool granpaHunting = false;
    bool startFade = false;    // the hunt music has died away
    bool startFadeUp = false;  // the hunt music is at full volume
    bool playerGameOver = false;
    float volume = 0;  // kept for the scene; the fader reads the sources themselves
    Ref<GameObject> JumpscareSound;
    bool jumpscarePlayed = false;
    bool BGmusicOn = false;
    bool HuntmusicOn = false;

    void update() override;
};

}  // namespace moat

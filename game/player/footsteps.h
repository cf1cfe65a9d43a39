#pragma once
// The player's step sounds and head bob. The bob clips carry "step" events at each footfall; a
// footfall plays a random clip of the list for the surface the controller last saw underfoot.
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/scene/behaviour.h"
#include "game/core/stored_settings.h"

namespace moat {

class Animation;
class AudioSource;
class GameObject;

// Stored setting read at each footfall: 1 while nightmare mode is on.
inline constexpr const char* kNightMareOnOffKey = stored::NightMareOnOff.name;

// Marks a floor laid with boards: a player walking on it hears wooden steps. Floors are tagged "floor"
// whatever they are made of (landing things and the old woman's ears go by that tag); this says what
// the floor sounds like underfoot.
class BoardFloor : public Component {};

class Footsteps : public Behaviour {
public:
    // The headway a footfall needs since the last one: a player pushing into a wall or a door walks
    // on the spot, and the bob's footfalls then stay silent.
    static constexpr float kMinHeadway = 0.35f;

    std::vector<AudioClipPtr> footstepConcreteSticky;
    std::vector<AudioClipPtr> footstepConcrete;
    std::vector<AudioClipPtr> footstepWater;
    std::vector<AudioClipPtr> footstepGrus;
    std::vector<AudioClipPtr> footstepMatta;  // kept for the rugs; nothing plays it
    std::vector<AudioClipPtr> footstepBoards;
    bool isWalking = true;
    bool walkConcrete = false;
    bool walkBoards = false;  // with walkConcrete: the floor underfoot is boards
    bool walkGrus = false;
    bool walkWater = false;
    Ref<GameObject> headBob;  // carries the bob clips and "playerHurt"
    bool hurt = false;
    bool morehurt = false;
    bool playerNotMoving = false;  // true once the bob clip was started for this movement

    void start() override;
    void onDestroy() override;

    void walk();
    void stopwalk();
    void step();
    // The body's headway on the ground this physics step.
    void moved(float distance) { m_headway += distance; }

    // The bob clip for the player's state: the limps on the later days.
    const char* bobClip() const;

private:
    Animation* bobAnimation() const;
    void listenForSteps();
    Ref<Animation> m_listening;
    float m_headway = 0;
};

}  // namespace moat

#pragma once
// Captions of the sounds that matter, for players who cannot hear them. The sound service tells the
// captions of every sound that starts; one table (content) says which clips get a caption and how
// loud a clip must reach the ear to earn one, so distant and faint sounds stay uncaptioned. A caption
// shows an arrow toward where the sound came from, stays a few seconds and fades; a sound already on
// screen refreshes its line instead of adding another, and the oldest line gives way when all are in
// use. Off until the player turns them on ("captionsOnOff"); size and band opacity are settings too.
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/math/math.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"

namespace moat {

class GameObject;
class Graphic;
class Text;

struct CaptionRule {
    std::string clipPrefix;  // a clip whose name starts with this
    std::string words;
    float minLoudness = 0;   // at the ear, 0..1, before the player's volumes
};

class Captions : public Behaviour {
public:
    static constexpr float kShowSeconds = 3.0f;
    static constexpr float kFadeSeconds = 1.0f;

    struct Line {
        Ref<GameObject> root;
        Ref<Graphic> band;
        Ref<Text> words;
        Ref<Text> arrow;
    };

    std::vector<CaptionRule> rules;
    std::vector<Line> lines;  // a few at most; the first is the lowest on screen

    void start() override;
    void update() override;
    void onDestroy() override;

    // A sound the listener hears (the sound service calls it; tests may too).
    void heard(const Audio::Heard& h);
    // The rule a clip falls under, or null.
    const CaptionRule* ruleFor(const std::string& clip) const;
    // The arrow for a direction in the listener's frame (x right, z ahead): ahead, behind, left,
    // right, or none for a sound without a place.
    static const char* arrowFor(Vec3 fromListener);

    // What the lines show now, lowest first (empty slots left out): for tests and the trace.
    std::vector<std::string> shown() const;

private:
    struct Slot {
        std::string words;
        std::string arrow;
        float age = 1e9f;
    };
    void layout();
    std::vector<Slot> m_slots;
    bool m_listening = false;
};

}  // namespace moat

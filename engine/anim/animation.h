#pragma once
// The Animation component: clips by name on one object, played, cross-faded, stopped and queried the
// way the game's scripts expect.
//  - play(name) stops the others and starts the clip; a clip already playing goes on without rewinding,
//    a stopped or ended one starts over. isPlaying(name) is true at once, in the same frame.
//  - A once-clip plays to its end, leaves its last pose and stops; a clamp-forever clip holds the last
//    pose and keeps playing.
//  - crossFade(name, seconds) moves the weights linearly: the clip to 1, every other playing clip to 0,
//    all arriving together; a clip that reaches weight 0 stops.
//  - Stopping leaves the pose where it was.
//  - Events are delivered by name to handlers registered on the component, after the pose is applied.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/clip.h"
#include "engine/anim/clip_player.h"
#include "engine/scene/component.h"

namespace moat {

class Behaviour;

// Base of the components the animation service advances every frame.
class AnimatedComponent : public Component {
public:
    // Phase 5: advance by dt seconds of game time, apply the pose, then deliver the events.
    virtual void animate(float dt) = 0;

protected:
    void awake() override;
    void onDestroy() override;
};

class Animation : public AnimatedComponent {
public:
    static constexpr float kDefaultFade = 0.3f;

    // Plays the default clip every time the object is shown (and the component enabled).
    bool playAutomatically = false;
    // The default clip's name; empty means the first clip added.
    std::string defaultClip;

    // Adds a clip under its own name (or `name`); a second clip of the same name replaces the first.
    AnimationState* addClip(ClipPtr clip, std::string name = {});
    ClipPtr getClip(std::string_view name) const;
    size_t clipCount() const { return m_player.states().size(); }

    // A clip the object lacks is a no-op (returns false, and stops nothing).
    bool play(std::string_view name);
    bool play();  // the default clip
    bool crossFade(std::string_view name, float seconds = kDefaultFade);
    void stop();
    void stop(std::string_view name);
    void rewind(std::string_view name);
    void rewind();
    bool isPlaying(std::string_view name) const;
    bool isPlaying() const { return m_player.anyPlaying(); }

    // Per-clip state (speed, time, normalized time, weight, enabled, length); null for a missing clip.
    AnimationState* state(std::string_view name) const { return m_player.find(name); }
    // Shorthand for state(name)->setSpeed(speed), harmless on a missing clip.
    void setSpeed(std::string_view name, float speed);
    const std::vector<std::unique_ptr<AnimationState>>& states() const { return m_player.states(); }

    // Applies the pose at the present clip times at once (to set a pose while building a scene).
    void sample() { m_player.sampleNow(); }
    // Resolves the clips' paths again, after children were added, renamed or moved.
    void rebind() { m_player.rebind(); }

    // Event handlers. An owned handler goes when its behaviour is destroyed; the id removes it sooner.
    EventHandlers::Id addEventHandler(Behaviour* owner, std::string eventName, std::function<void()> fn) {
        return m_handlers.add(owner, std::move(eventName), std::move(fn));
    }
    void removeEventHandler(EventHandlers::Id id) { m_handlers.remove(id); }
    void removeEventHandlers(const Behaviour* owner) { m_handlers.removeOwner(owner); }

    void animate(float dt) override;

protected:
    void awake() override;
    void onEnable() override;

private:
    AnimationState* defaultState() const;
    void traceClip(const char* event, const std::string& clip, double seconds = -1) const;

    ClipPlayer m_player;
    EventHandlers m_handlers;
    std::vector<std::string> m_fired;
};

}  // namespace moat

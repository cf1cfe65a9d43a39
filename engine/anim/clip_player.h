#pragma once
// The clip mixer shared by Animation and Animator: per-clip playback states, weighted blending, event
// collection, and the bindings from a clip's paths to this object's transforms and components (made
// once per clip per object, not every frame).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/anim/clip.h"
#include "engine/scene/ref.h"

namespace moat {

class GameObject;
class Component;

// The same rotation as eulerToQuat (z, then x, then y), in one closed form: Euler tracks convert every
// sample, and three axis-angle products cost a quarter of a crowd's frame.
Quat eulerDegreesToQuat(float x, float y, float z);

class Behaviour;
class ClipPlayer;

// The playback state of one clip on one object.
class AnimationState {
public:
    const std::string& name() const { return m_name; }
    const AnimationClip& clip() const { return *m_clip; }
    const ClipPtr& clipPtr() const { return m_clip; }
    float length() const { return m_clip->length(); }

    float speed() const { return m_speed; }
    void setSpeed(float s) { m_speed = s; }
    // Seconds since the start; loops keep counting (1.5 s into a 1 s loop is half way round the second
    // pass), so normalizedTime() of a loop tells how many passes have gone by.
    float time() const { return static_cast<float>(m_time); }
    void setTime(float t);
    float normalizedTime() const;
    // The normalised time before the last advance.
    float previousNormalizedTime() const;
    void setNormalizedTime(float t) { setTime(t * length()); }
    float weight() const { return m_weight; }
    void setWeight(float w);
    // Enabled means playing.
    bool enabled() const { return m_enabled; }
    void setEnabled(bool e);
    WrapMode wrapMode() const { return m_wrap; }
    void setWrapMode(WrapMode w) { m_wrap = w; }

    // Where in the clip the pose is taken from, after wrapping.
    float sampleTime() const;

private:
    friend class ClipPlayer;
    ClipPlayer* m_owner = nullptr;
    std::string m_name;
    ClipPtr m_clip;
    double m_time = 0;
    double m_prevTime = 0;  // before the last advance (the animator's exit times look at the crossing)
    float m_speed = 1;
    float m_weight = 0;
    float m_fadeTarget = 0;
    float m_fadeRate = 0;
    WrapMode m_wrap = WrapMode::Once;
    bool m_enabled = false;
    bool m_fading = false;
    bool m_fromStart = false;    // the next advance fires events sitting exactly at the start time
    bool m_sampleFinal = false;  // ended this frame: its last pose is still applied once
    bool m_bound = false;
    std::vector<int32_t> m_channel;  // per track: index into the player's channel table, -1 unresolved
    std::vector<uint32_t> m_hint;    // per track: last keyframe segment
    // Per Euler track: the last angles and their half-angle sines and cosines. Most rotation keys turn
    // about one axis, so the other two are not recomputed every frame.
    struct EulerCache {
        float angle[3];
        float s[3], c[3];
    };
    std::vector<EulerCache> m_euler;
};

// Handlers for named clip events. Entries owned by a behaviour go when it is destroyed.
class EventHandlers {
public:
    using Id = uint64_t;
    Id add(Behaviour* owner, std::string name, std::function<void()> fn);
    void remove(Id id);
    void removeOwner(const Behaviour* owner);
    // Calls every live handler of `name`, in the order they were added. Handlers may add or remove
    // handlers (they take effect from the next event).
    void dispatch(const std::string& name);
    size_t count() const;

private:
    struct Entry {
        Id id;
        bool owned;
        Ref<Behaviour> owner;
        std::function<void()> fn;
    };
    std::unordered_map<std::string, std::vector<Entry>> m_byName;
    std::vector<std::function<void()>> m_scratch;
    Id m_next = 1;
};

class ClipPlayer {
public:
    ClipPlayer() = default;
    ClipPlayer(const ClipPlayer&) = delete;
    ClipPlayer& operator=(const ClipPlayer&) = delete;

    // Paths resolve below this object.
    void setRoot(GameObject* root) { m_root = root; }
    // The animator keeps once-clips on their last pose instead of ending them.
    void setHoldAtEnd(bool hold) { m_holdAtEnd = hold; }

    // Adds a state; a second state of the same name replaces the clip of the first.
    AnimationState* add(std::string name, ClipPtr clip);
    AnimationState* find(std::string_view name) const;
    const std::vector<std::unique_ptr<AnimationState>>& states() const { return m_states; }

    // These return whether anything changed (the trace only notes real changes, since the game re-issues
    // the same play or fade every frame).
    bool play(AnimationState& s);
    bool crossFade(AnimationState& s, float seconds);
    bool stop(AnimationState& s);
    bool stopAll();
    void rewind(AnimationState& s);
    bool anyPlaying() const;

    // Advances every playing state by dt seconds, samples and applies the blended pose, and appends the
    // names of the events passed to `fired` in the order they happened.
    void update(float dt, std::vector<std::string>& fired);
    // Applies the pose at the present times now, without advancing.
    void sampleNow();
    // Forgets every binding; the next sample resolves paths again (after the hierarchy changed).
    void rebind();
    // States that ended (once-clips running out, fades reaching 0) in the last update.
    const std::vector<const AnimationState*>& endedLastUpdate() const { return m_ended; }

    void markDirty() { m_dirty = true; }

private:
    struct XformChannel {
        Ref<GameObject> obj;
        Vec3 pos{0}, posW{0};
        Vec4 rot{0};
        float rotW = 0;
        Vec3 scl{0}, sclW{0};
        bool touched = false;
    };
    struct PropChannel {
        Ref<GameObject> obj;
        Ref<Component> comp;
        std::string name;
        float acc = 0, w = 0;
        bool touched = false;
        bool warned = false;
    };
    struct ActiveChannel {
        Ref<GameObject> obj;
        float value = 0, w = 0;
        bool touched = false;
    };

    void bind(AnimationState& s);
    GameObject* resolve(const std::string& path) const;
    void advance(AnimationState& s, float dt, std::vector<std::string>& fired);
    void collectEvents(const AnimationState& s, double from, double to, bool includeFrom,
                       std::vector<std::string>& fired);
    void sampleAndApply();
    void accumulate(AnimationState& s);
    void apply();
    void endState(AnimationState& s);

    GameObject* m_root = nullptr;
    bool m_holdAtEnd = false;
    bool m_dirty = false;
    std::vector<std::unique_ptr<AnimationState>> m_states;
    std::vector<XformChannel> m_xforms;
    std::vector<PropChannel> m_props;
    std::vector<ActiveChannel> m_actives;
    std::vector<const AnimationState*> m_ended;
    std::vector<std::pair<double, const std::string*>> m_eventScratch;
};

}  // namespace moat

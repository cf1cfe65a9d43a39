#pragma once
// Animation clips: keyframed tracks on child paths (position, rotation, scale, active, component
// properties) plus named events at times. Clips are immutable assets shared by every object that plays
// them; the game builds all of them in code with ClipBuilder.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/math.h"

namespace moat {

enum class WrapMode : uint8_t {
    Once,          // plays to the end, holds the last pose there and stops
    Loop,          // starts over at the end
    PingPong,      // runs back and forth
    ClampForever,  // holds the last pose and keeps playing (isPlaying stays true)
};

// How a key blends into the next one.
enum class Interp : uint8_t {
    Default,  // the builder's current default (resolved when the clip is built)
    Linear,
    Smooth,  // Hermite with automatic tangents; flat at the ends and at peaks, so it never overshoots
    Step,    // holds the key's value until the next key
};

enum class TrackKind : uint8_t {
    Position,      // local position, 3 values; axisMask says which axes the track drives
    EulerRotation,  // local rotation as Euler angles in degrees, 3 values, interpolated as angles
    QuatRotation,  // local rotation as a quaternion (x, y, z, w), interpolated then normalised
    Scale,         // local scale, 3 values; axisMask as for position
    Active,        // the object's active flag, 1 value (> 0.5 shows), always a step
    Property,      // a float property of a component on the object (Component::setFloatProperty)
};

// One keyframed channel. Values (and tangents) are stored `dims` floats per key.
struct Track {
    std::string path;      // "" = the animated object itself, "Arm/Hand" = a descendant by names
    TrackKind kind = TrackKind::Position;
    std::string property;  // Property tracks: "Light.intensity", "CharacterController.height" ...
    uint8_t dims = 3;
    uint8_t axisMask = 7;  // Position and Scale: bit 0 = x, 1 = y, 2 = z
    std::vector<float> times;
    std::vector<float> values;
    std::vector<float> inTangents, outTangents;  // slopes per second, dims per key
    std::vector<Interp> interp;                  // per key: how the segment starting there blends

    size_t keyCount() const { return times.size(); }
    // Writes `dims` floats for time t (clamped to the first and last keys). `hint` caches the last
    // segment so that playing forward costs no search.
    void evaluate(float t, float* out, uint32_t& hint) const;
    // Fills in the automatic tangents and resolves Interp::Default; called by the builder.
    void finish(Interp defaultInterp);
};

struct AnimationEvent {
    float time = 0;
    std::string name;
};

class AnimationClip {
public:
    AnimationClip(std::string name, float length, WrapMode wrap = WrapMode::Once)
        : m_name(std::move(name)), m_length(length > 0 ? length : 0), m_wrap(wrap) {}

    const std::string& name() const { return m_name; }
    float length() const { return m_length; }
    WrapMode wrapMode() const { return m_wrap; }
    const std::vector<Track>& tracks() const { return m_tracks; }
    const std::vector<AnimationEvent>& events() const { return m_events; }  // sorted by time

    // Adds a finished track (see ClipBuilder for the readable way).
    void addTrack(Track t);
    void addEvent(float time, std::string name);

private:
    friend class ClipBuilder;
    std::string m_name;
    float m_length;
    WrapMode m_wrap;
    std::vector<Track> m_tracks;
    std::vector<AnimationEvent> m_events;
};

using ClipPtr = std::shared_ptr<const AnimationClip>;

// A key for the builder: {time, value} or {time, value, Interp::Linear}.
template <class V>
struct Key {
    float time;
    V value;
    Interp interp = Interp::Default;
};

// Builds a clip readably:
//   ClipBuilder("Walk", 1.0f).loop()
//       .position("Legs/L", {{0, {0, 0, 0}}, {0.5f, {0, 0.2f, 0}}, {1, {0, 0, 0}}})
//       .rotation("Head", {{0, {0, -10, 0}}, {1, {0, 10, 0}}})
//       .property("CharacterController.height", {{0, 2.76f}, {0.4f, 1.8f}})
//       .event(0.25f, "step")
//       .build();
// Tracks use the default interpolation in force when they are added (smooth unless linear() or step()
// was called); a key may override it.
class ClipBuilder {
public:
    ClipBuilder(std::string name, float length);

    ClipBuilder& wrap(WrapMode w);
    ClipBuilder& once() { return wrap(WrapMode::Once); }
    ClipBuilder& loop() { return wrap(WrapMode::Loop); }
    ClipBuilder& pingPong() { return wrap(WrapMode::PingPong); }
    ClipBuilder& clampForever() { return wrap(WrapMode::ClampForever); }
    ClipBuilder& smooth() { m_interp = Interp::Smooth; return *this; }
    ClipBuilder& linear() { m_interp = Interp::Linear; return *this; }
    ClipBuilder& step() { m_interp = Interp::Step; return *this; }

    ClipBuilder& position(std::string path, const std::vector<Key<Vec3>>& keys);
    // One axis only (0 = x, 1 = y, 2 = z); the other axes stay as they are.
    ClipBuilder& positionAxis(std::string path, int axis, const std::vector<Key<float>>& keys);
    // Euler angles in degrees, interpolated as angles (0 -> 360 is a whole turn).
    ClipBuilder& rotation(std::string path, const std::vector<Key<Vec3>>& eulerKeys);
    ClipBuilder& rotationQuat(std::string path, const std::vector<Key<Quat>>& keys);
    ClipBuilder& scale(std::string path, const std::vector<Key<Vec3>>& keys);
    ClipBuilder& scaleAxis(std::string path, int axis, const std::vector<Key<float>>& keys);
    ClipBuilder& active(std::string path, const std::vector<Key<bool>>& keys);
    ClipBuilder& property(std::string path, std::string name, const std::vector<Key<float>>& keys);
    // On the animated object itself.
    ClipBuilder& property(std::string name, const std::vector<Key<float>>& keys) {
        return property("", std::move(name), keys);
    }
    ClipBuilder& event(float time, std::string name);

    std::shared_ptr<AnimationClip> build() const;
    operator ClipPtr() const { return build(); }  // NOLINT: lets a builder go straight into addClip

private:
    // Finishes the track with that interpolation and adds it to the clip.
    ClipBuilder& add(Track t, Interp interp);

    std::shared_ptr<AnimationClip> m_clip;
    Interp m_interp = Interp::Smooth;
};

}  // namespace moat

/*
 * Turns keys written in code into flat track arrays and samples them at a given time. Each track
 * method of ClipBuilder sorts its keys through fill, then hands the track to add, where finish
 * settles the interpolation and tangents before the clip takes it. Sampling depends on that order:
 * evaluate expects times in ascending order, dims values per key, and an interp entry and tangents
 * for every key.
 */
#include "engine/anim/clip.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace moat {

void Track::evaluate(float t, float* out, uint32_t& hint) const {
    const size_t n = times.size();
    const size_t d = dims;
    // Without keys the output is left as the caller had it.
    if (n == 0) return;
    if (n == 1 || t <= times[0]) {
        std::copy_n(values.data(), d, out);
        return;
    }
    // Besides holding the last pose, this return guarantees that a key i + 1 exists for everything
    // below.
    if (t >= times[n - 1]) {
        std::copy_n(values.data() + (n - 1) * d, d, out);
        return;
    }
    // Segment i: times[i] <= t < times[i + 1]. Playback is nearly always in the hinted segment or the
    // next one; anything else (a jump, a loop wrap) searches.
    size_t i = hint;
    // The hint is tested before it is used, so a stale one, even past the end, costs only a
    // search.
    if (!(i + 1 < n && times[i] <= t && t < times[i + 1])) {
        if (i + 2 < n && times[i + 1] <= t && t < times[i + 2]) {
            i = i + 1;
        } else {
            // upper_bound finds the first key later than t, so the one before it is the last key
            // at or before t. With keys at 0, 1, 1 and 2 and t = 1 it returns index 3, giving i =
            // 2: the second of the two equal keys wins and the jump takes effect at once.
            i = static_cast<size_t>(std::upper_bound(times.begin(), times.end(), t) - times.begin()) - 1;
        }
        hint = static_cast<uint32_t>(i);
    }
    const float* a = values.data() + i * d;
    const float* b = a + d;
    const float t0 = times[i], t1 = times[i + 1];
    const float h = t1 - t0;
    const float s = h > 0 ? (t - t0) / h : 0.0f;
    switch (interp[i]) {
        case Interp::Step:
            std::copy_n(a, d, out);
            return;
        case Interp::Smooth: {
            const float s2 = s * s, s3 = s2 * s;
            // The Hermite weights for s from 0 to 1. Tangents are slopes per second, so they are
            // multiplied by h to match. With flat tangents, going from 0 to 1, s = 0.25 gives h01
            // = 0.15625 where a straight line would give 0.25: a slow start.
            const float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
            const float* ma = outTangents.data() + i * d;
            const float* mb = inTangents.data() + (i + 1) * d;
            for (size_t k = 0; k < d; k++) out[k] = h00 * a[k] + h10 * h * ma[k] + h01 * b[k] + h11 * h * mb[k];
            return;
        }
        default:
            // Quaternion tracks are blended by component too, so their result is generally not of
            // unit length.
            for (size_t k = 0; k < d; k++) out[k] = a[k] + (b[k] - a[k]) * s;
            return;
    }
}

void Track::finish(Interp defaultInterp) {
    const size_t n = times.size();
    const size_t d = dims;
    // An active flag has no values in between, so both the default and any interpolation given on
    // a key are overridden with Step.
    if (kind == TrackKind::Active) defaultInterp = Interp::Step;
    interp.resize(n, Interp::Default);
    for (auto& i : interp) {
        if (kind == TrackKind::Active) i = Interp::Step;
        if (i == Interp::Default) i = defaultInterp;
    }
    // Automatic tangents: the slope through the neighbours, flat at the ends and at local peaks, and
    // limited so that a smooth segment never leaves the range of its two keys (no overshoot on a door
    // that must stop exactly at its frame).
    inTangents.assign(n * d, 0.0f);
    for (size_t i = 1; i + 1 < n; i++) {
        const float dl = times[i] - times[i - 1], dr = times[i + 1] - times[i];
        // Keys at the same instant have no slope between them. They keep the zero tangent, which
        // also avoids a division by zero.
        if (dl <= 0 || dr <= 0) continue;
        for (size_t k = 0; k < d; k++) {
            const float left = (values[i * d + k] - values[(i - 1) * d + k]) / dl;
            const float right = (values[(i + 1) * d + k] - values[i * d + k]) / dr;
            // Slopes of opposite sign mean a peak or a dip, and a zero slope means a level
            // stretch; either way the tangent stays flat.
            if (left * right <= 0) continue;
            float m = (values[(i + 1) * d + k] - values[(i - 1) * d + k]) / (dl + dr);
            // Three times the gentler slope is the most a tangent may have without the curve
            // overshooting. For values 0, 1, 11 at times 0, 1, 2 the slopes are 1 and 10, the
            // average is 5.5 and the limit cuts it to 3.
            const float limit = 3.0f * std::min(std::fabs(left), std::fabs(right));
            m = std::clamp(m, -limit, limit);
            inTangents[i * d + k] = m;
        }
    }
    // Both sides of a key share one slope, so neighbouring smooth segments join without a kink.
    outTangents = inTangents;
}

void AnimationClip::addTrack(Track t) {
    if (t.times.empty()) {
        std::fprintf(stderr, "moathouse: clip \"%s\": a track on \"%s\" has no keys, ignored\n", m_name.c_str(),
                     t.path.c_str());
        return;
    }
    m_tracks.push_back(std::move(t));
}

void AnimationClip::addEvent(float time, std::string name) {
    // An event outside the clip is moved to its nearest end: at 1.2 in a clip of length 1 it lands
    // on 1. Inserting with upper_bound puts it after events at the same time, so those keep the
    // order they were added in.
    AnimationEvent e{std::clamp(time, 0.0f, m_length), std::move(name)};
    auto at = std::upper_bound(m_events.begin(), m_events.end(), e.time,
                               [](float v, const AnimationEvent& x) { return v < x.time; });
    m_events.insert(at, std::move(e));
}

// --- builder ---------------------------------------------------------------------------------------

namespace {

// Keys sorted by time (stable, so equal times keep the order written: a jump at that instant).
template <class V>
std::vector<Key<V>> sortedKeys(const std::vector<Key<V>>& keys) {
    std::vector<Key<V>> k = keys;
    std::stable_sort(k.begin(), k.end(), [](const Key<V>& a, const Key<V>& b) { return a.time < b.time; });
    return k;
}

Track makeTrack(std::string path, TrackKind kind, uint8_t dims) {
    Track t;
    t.path = std::move(path);
    t.kind = kind;
    t.dims = dims;
    return t;
}

template <class V, class F>
void fill(Track& t, const std::vector<Key<V>>& keys, F&& write) {
    // write is called in time order, not in the order the keys were given; rotationQuat depends on
    // this to compare each key with the one before.
    for (const auto& k : sortedKeys(keys)) {
        t.times.push_back(k.time);
        t.interp.push_back(k.interp);
        // Cleared for every key, so components that write does not set are stored as 0.
        float v[4] = {0, 0, 0, 0};
        write(k.value, v);
        for (int i = 0; i < t.dims; i++) t.values.push_back(v[i]);
    }
}

// A three-value track (position, euler rotation or scale) from vector keys.
Track vec3Track(std::string path, TrackKind kind, const std::vector<Key<Vec3>>& keys) {
    Track t = makeTrack(std::move(path), kind, 3);
    fill(t, keys, [](const Vec3& v, float* o) { o[0] = v.x, o[1] = v.y, o[2] = v.z; });
    return t;
}

// A three-value track of which only one axis is keyed; the others stay as they are.
Track axisTrack(std::string path, TrackKind kind, int axis, const std::vector<Key<float>>& keys) {
    Track t = makeTrack(std::move(path), kind, 3);
    // An axis out of range becomes the nearest valid one, which also keeps the write below inside
    // the array. Axis 2 gives the mask 4, and the zeros stored for x and y are not meant to be
    // applied.
    axis = std::clamp(axis, 0, 2);
    t.axisMask = static_cast<uint8_t>(1u << axis);
    fill(t, keys, [axis](float v, float* o) { o[axis] = v; });
    return t;
}

}  // namespace

ClipBuilder::ClipBuilder(std::string name, float length)
    : m_clip(std::make_shared<AnimationClip>(std::move(name), length)) {}

ClipBuilder& ClipBuilder::add(Track t, Interp interp) {
    // finish has to come first: addTrack moves the track into the clip as it is, and sampling
    // reads the arrays finish fills.
    t.finish(interp);
    m_clip->addTrack(std::move(t));
    return *this;
}

ClipBuilder& ClipBuilder::wrap(WrapMode w) {
    m_clip->m_wrap = w;
    return *this;
}

ClipBuilder& ClipBuilder::position(std::string path, const std::vector<Key<Vec3>>& keys) {
    return add(vec3Track(std::move(path), TrackKind::Position, keys), m_interp);
}

ClipBuilder& ClipBuilder::positionAxis(std::string path, int axis, const std::vector<Key<float>>& keys) {
    return add(axisTrack(std::move(path), TrackKind::Position, axis, keys), m_interp);
}

ClipBuilder& ClipBuilder::rotation(std::string path, const std::vector<Key<Vec3>>& eulerKeys) {
    // Angles are not wrapped: keys at 350 and 10 turn back through 180 instead of taking the 20
    // degrees forward. rotationQuat is the one that takes the short way.
    return add(vec3Track(std::move(path), TrackKind::EulerRotation, eulerKeys), m_interp);
}

ClipBuilder& ClipBuilder::rotationQuat(std::string path, const std::vector<Key<Quat>>& keys) {
    Track t = makeTrack(std::move(path), TrackKind::QuatRotation, 4);
    // Neighbouring keys on the same hemisphere, so that interpolation takes the short way round.
    Quat prev = kIdentity;
    bool first = true;
    fill(t, keys, [&](const Quat& in, float* o) {
        Quat q = glm::normalize(in);
        // q and -q are the same rotation, so a negative dot product can be turned positive by
        // flipping the sign. prev keeps the flipped value, which carries the choice along the
        // whole chain. The first key has nothing before it and keeps its sign.
        if (!first && glm::dot(prev, q) < 0) q = -q;
        first = false;
        prev = q;
        o[0] = q.x, o[1] = q.y, o[2] = q.z, o[3] = q.w;
    });
    return add(std::move(t), m_interp);
}

ClipBuilder& ClipBuilder::scale(std::string path, const std::vector<Key<Vec3>>& keys) {
    return add(vec3Track(std::move(path), TrackKind::Scale, keys), m_interp);
}

ClipBuilder& ClipBuilder::scaleAxis(std::string path, int axis, const std::vector<Key<float>>& keys) {
    return add(axisTrack(std::move(path), TrackKind::Scale, axis, keys), m_interp);
}

ClipBuilder& ClipBuilder::active(std::string path, const std::vector<Key<bool>>& keys) {
    Track t = makeTrack(std::move(path), TrackKind::Active, 1);
    fill(t, keys, [](bool v, float* o) { o[0] = v ? 1.0f : 0.0f; });
    return add(std::move(t), Interp::Step);
}

ClipBuilder& ClipBuilder::property(std::string path, std::string name, const std::vector<Key<float>>& keys) {
    Track t = makeTrack(std::move(path), TrackKind::Property, 1);
    t.property = std::move(name);
    fill(t, keys, [](float v, float* o) { o[0] = v; });
    return add(std::move(t), m_interp);
}

ClipBuilder& ClipBuilder::event(float time, std::string name) {
    m_clip->addEvent(time, std::move(name));
    return *this;
}

// A copy, so that a clip handed out never changes when the builder goes on.
std::shared_ptr<AnimationClip> ClipBuilder::build() const { return std::make_shared<AnimationClip>(*m_clip); }

}  // namespace moat

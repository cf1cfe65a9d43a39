#include "engine/anim/clip_player.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/scene/behaviour.h"
#include "engine/scene/gameobject.h"

namespace moat {

namespace {
// A frame that spans a great many passes of a short loop (a huge speed, a tiny clip) still delivers
// its events pass by pass, but no more than this many per state per frame: past that the handlers
// could not tell the passes apart anyway and the frame must not stall.
constexpr size_t kMaxEventsPerFrame = 256;

bool isTransformKind(TrackKind k) {
    return k == TrackKind::Position || k == TrackKind::EulerRotation || k == TrackKind::QuatRotation ||
           k == TrackKind::Scale;
}
}  // namespace

namespace {
// sin and cos together, to float precision: the angle is brought into [-pi/2, pi/2] and the series run
// to the 13th power there (error under 1e-7). About a third of the library calls' cost per sample.
inline void sinCos(float a, float& s, float& c) {
    constexpr float kTwoPi = 2 * kPi, kHalfPi = kPi / 2;
    if (!(std::fabs(a) < 1e6f)) {  // absurd angles (and NaN) take the library's way
        s = std::sin(a);
        c = std::cos(a);
        return;
    }
    // Whole turns off by a truncating conversion (a rounding call would cost as much as the series).
    const float turns = a * (1 / kTwoPi);
    float r = a - kTwoPi * static_cast<float>(static_cast<int>(turns + (turns >= 0 ? 0.5f : -0.5f)));
    float sign = 1;
    if (r > kHalfPi) {
        r = kPi - r;
        sign = -1;
    } else if (r < -kHalfPi) {
        r = -kPi - r;
        sign = -1;
    }
    const float r2 = r * r;
    float ps = -1.0f / 39916800;
    ps = ps * r2 + 1.0f / 362880;
    ps = ps * r2 - 1.0f / 5040;
    ps = ps * r2 + 1.0f / 120;
    ps = ps * r2 - 1.0f / 6;
    s = r + r * r2 * ps;
    float pc = 1.0f / 479001600;
    pc = pc * r2 - 1.0f / 3628800;
    pc = pc * r2 + 1.0f / 40320;
    pc = pc * r2 - 1.0f / 720;
    pc = pc * r2 + 1.0f / 24;
    pc = pc * r2 - 0.5f;
    c = sign * (1 + r2 * pc);
}

// qy * qx * qz multiplied out, from the sines and cosines of the half angles.
inline Quat fromHalfAngles(float sx, float cx, float sy, float cy, float sz, float cz) {
    return Quat(cy * cx * cz + sy * sx * sz, cz * cy * sx + cx * sy * sz, cz * cx * sy - cy * sx * sz,
                cy * cx * sz - cz * sy * sx);
}
}  // namespace

Quat eulerDegreesToQuat(float x, float y, float z) {
    float sx, cx, sy, cy, sz, cz;
    sinCos(x * (kDeg2Rad * 0.5f), sx, cx);
    sinCos(y * (kDeg2Rad * 0.5f), sy, cy);
    sinCos(z * (kDeg2Rad * 0.5f), sz, cz);
    return fromHalfAngles(sx, cx, sy, cy, sz, cz);
}

// --- AnimationState ----------------------------------------------------------------------------------

void AnimationState::setTime(float t) {
    m_time = t;
    m_fromStart = true;
    if (m_owner) m_owner->markDirty();
}

float AnimationState::normalizedTime() const {
    const float len = length();
    return len > 0 ? static_cast<float>(m_time / len) : 0.0f;
}

float AnimationState::previousNormalizedTime() const {
    const float len = length();
    return len > 0 ? static_cast<float>(m_prevTime / len) : 0.0f;
}

void AnimationState::setWeight(float w) {
    m_weight = std::max(0.0f, w);
    m_fading = false;
    if (m_owner) m_owner->markDirty();
}

void AnimationState::setEnabled(bool e) {
    if (e == m_enabled) return;
    m_enabled = e;
    m_fading = false;
    if (e && m_time == 0) m_fromStart = true;
    if (m_owner) m_owner->markDirty();
}

float AnimationState::sampleTime() const {
    const double len = length();
    if (len <= 0) return 0;
    WrapMode w = m_wrap;
    switch (w) {
        case WrapMode::Loop: {
            double r = std::fmod(m_time, len);
            if (r < 0) r += len;
            return static_cast<float>(r);
        }
        case WrapMode::PingPong: {
            double r = std::fmod(m_time, 2 * len);
            if (r < 0) r += 2 * len;
            return static_cast<float>(r <= len ? r : 2 * len - r);
        }
        default:
            return static_cast<float>(std::clamp(m_time, 0.0, len));
    }
}

// --- EventHandlers -----------------------------------------------------------------------------------

EventHandlers::Id EventHandlers::add(Behaviour* owner, std::string name, std::function<void()> fn) {
    Id id = m_next++;
    m_byName[std::move(name)].push_back(Entry{id, owner != nullptr, Ref<Behaviour>(owner), std::move(fn)});
    return id;
}

void EventHandlers::remove(Id id) {
    for (auto& [name, list] : m_byName) {
        std::erase_if(list, [id](const Entry& e) { return e.id == id; });
    }
}

void EventHandlers::removeOwner(const Behaviour* owner) {
    for (auto& [name, list] : m_byName) {
        std::erase_if(list, [owner](const Entry& e) { return e.owned && e.owner.get() == owner; });
    }
}

void EventHandlers::dispatch(const std::string& name) {
    auto it = m_byName.find(name);
    if (it == m_byName.end()) return;
    auto& list = it->second;
    // Owners that are gone take their handlers with them.
    std::erase_if(list, [](const Entry& e) { return e.owned && !e.owner; });
    std::vector<std::function<void()>> calls;
    calls.swap(m_scratch);
    calls.clear();
    for (const Entry& e : list) {
        if (e.owned && e.owner->destroyed()) continue;
        calls.push_back(e.fn);
    }
    for (auto& fn : calls) fn();
    calls.clear();
    if (m_scratch.empty()) m_scratch.swap(calls);
}

size_t EventHandlers::count() const {
    size_t n = 0;
    for (const auto& [name, list] : m_byName) {
        for (const Entry& e : list) n += (!e.owned || e.owner) ? 1 : 0;
    }
    return n;
}

// --- ClipPlayer: states --------------------------------------------------------------------------------

AnimationState* ClipPlayer::add(std::string name, ClipPtr clip) {
    if (!clip) return nullptr;
    if (AnimationState* s = find(name)) {
        s->m_clip = std::move(clip);
        s->m_wrap = s->m_clip->wrapMode();
        s->m_bound = false;
        return s;
    }
    auto s = std::make_unique<AnimationState>();
    s->m_owner = this;
    s->m_name = std::move(name);
    s->m_wrap = clip->wrapMode();
    s->m_clip = std::move(clip);
    m_states.push_back(std::move(s));
    return m_states.back().get();
}

AnimationState* ClipPlayer::find(std::string_view name) const {
    for (const auto& s : m_states) {
        if (s->m_name == name) return s.get();
    }
    return nullptr;
}

bool ClipPlayer::anyPlaying() const {
    for (const auto& s : m_states) {
        if (s->m_enabled) return true;
    }
    return false;
}

bool ClipPlayer::play(AnimationState& s) {
    bool changed = !s.m_enabled || s.m_fading || s.m_weight != 1.0f;
    for (auto& o : m_states) {
        if (o.get() != &s && o->m_enabled) {
            changed = true;
            o->m_enabled = false;
            o->m_fading = false;
            o->m_weight = 0;
            o->m_time = 0;
        }
    }
    if (!s.m_enabled) {
        // A clip already playing goes on; one that is stopped or has ended starts over.
        s.m_time = s.m_prevTime = 0;
        s.m_fromStart = true;
        s.m_enabled = true;
    }
    s.m_weight = 1;
    s.m_fading = false;
    m_dirty = true;
    return changed;
}

bool ClipPlayer::crossFade(AnimationState& s, float seconds) {
    if (!(seconds > 0)) return play(s);
    // Re-issuing the same fade every frame must not restart it (it would never finish).
    bool already = s.m_enabled && (s.m_fading ? s.m_fadeTarget == 1.0f : s.m_weight >= 1.0f);
    for (auto& o : m_states) {
        if (o.get() == &s || !o->m_enabled) continue;
        if (!(o->m_fading && o->m_fadeTarget == 0.0f)) already = false;
    }
    if (already) return false;
    if (!s.m_enabled) {
        s.m_time = s.m_prevTime = 0;
        s.m_fromStart = true;
        s.m_enabled = true;
        s.m_weight = 0;
    }
    // Every weight moves linearly and all arrive together, `seconds` from now.
    auto fadeTo = [seconds](AnimationState& st, float target) {
        if (st.m_weight == target) {
            st.m_fading = false;
            return;
        }
        st.m_fading = true;
        st.m_fadeTarget = target;
        st.m_fadeRate = std::fabs(target - st.m_weight) / seconds;
    };
    fadeTo(s, 1.0f);
    for (auto& o : m_states) {
        if (o.get() == &s || !o->m_enabled) continue;
        if (o->m_weight <= 0) {
            o->m_enabled = false;
            o->m_fading = false;
            o->m_time = 0;
        } else {
            fadeTo(*o, 0.0f);
        }
    }
    m_dirty = true;
    return true;
}

bool ClipPlayer::stop(AnimationState& s) {
    bool was = s.m_enabled;
    s.m_enabled = false;
    s.m_fading = false;
    s.m_weight = 0;
    s.m_time = 0;
    return was;
}

bool ClipPlayer::stopAll() {
    bool any = false;
    for (auto& s : m_states) any = stop(*s) || any;
    return any;
}

void ClipPlayer::rewind(AnimationState& s) {
    s.m_time = 0;
    s.m_prevTime = 0;
    s.m_fromStart = true;
    m_dirty = true;
}

void ClipPlayer::rebind() {
    for (auto& s : m_states) s->m_bound = false;
    m_xforms.clear();
    m_props.clear();
    m_actives.clear();
}

// --- ClipPlayer: advancing ------------------------------------------------------------------------------

void ClipPlayer::endState(AnimationState& s) {
    s.m_enabled = false;
    s.m_fading = false;
    m_ended.push_back(&s);
}

void ClipPlayer::advance(AnimationState& s, float dt, std::vector<std::string>& fired) {
    if (s.m_fading) {
        const float step = s.m_fadeRate * dt;
        if (s.m_weight < s.m_fadeTarget) {
            s.m_weight = std::min(s.m_fadeTarget, s.m_weight + step);
        } else {
            s.m_weight = std::max(s.m_fadeTarget, s.m_weight - step);
        }
        if (s.m_weight == s.m_fadeTarget) {
            s.m_fading = false;
            if (s.m_fadeTarget <= 0) {
                // Faded out: it stops and leaves the rest of the pose to the clip faded in.
                endState(s);
                s.m_time = 0;
                return;
            }
        }
    }
    const double len = s.length();
    const double from = s.m_time;
    double to = from + static_cast<double>(dt) * s.m_speed;
    s.m_prevTime = from;
    bool ended = false;
    if (s.m_wrap == WrapMode::Once && !m_holdAtEnd) {
        if (s.m_speed >= 0 && to >= len) {
            to = len;
            ended = true;
        } else if (s.m_speed < 0 && to <= 0) {
            to = 0;
            ended = true;
        }
    }
    s.m_time = to;
    if (to != from || ended) {
        // A clip set to weight 0 by hand plays silently.
        if (s.m_weight > 0) collectEvents(s, from, to, s.m_fromStart, fired);
        s.m_fromStart = false;
    }
    if (ended) {
        endState(s);
        s.m_sampleFinal = true;
    }
}

void ClipPlayer::collectEvents(const AnimationState& s, double from, double to, bool includeFrom,
                               std::vector<std::string>& fired) {
    const auto& events = s.clip().events();
    if (events.empty()) return;
    const bool forward = to >= from;
    auto inRange = [&](double x) {
        if (x == from) return includeFrom;
        return forward ? (x > from && x <= to) : (x < from && x >= to);
    };
    const double len = s.length();
    const double lo = std::min(from, to), hi = std::max(from, to);
    m_eventScratch.clear();
    const bool repeating = (s.m_wrap == WrapMode::Loop || s.m_wrap == WrapMode::PingPong) && len > 0;
    if (!repeating) {
        for (const auto& e : events) {
            if (inRange(e.time)) m_eventScratch.emplace_back(e.time, &e.name);
        }
    } else {
        // Each pass of the clip puts every event once on the unwrapped time line: at k*len + t for a
        // loop; at 2k*len + t going out and 2k*len + 2*len - t coming back for a ping-pong (the ends
        // belong to one pass only, so a turn does not fire them twice).
        const double period = s.m_wrap == WrapMode::Loop ? len : 2 * len;
        // Every occurrence of pass k lies in [k*period, (k+1)*period].
        const double kFirst = std::ceil(lo / period) - 1, kLast = std::floor(hi / period);
        for (double k = kFirst; k <= kLast && m_eventScratch.size() < kMaxEventsPerFrame; k += 1) {
            const double base = k * period;
            for (const auto& e : events) {
                const double out = base + e.time;
                if (inRange(out)) m_eventScratch.emplace_back(out, &e.name);
                if (s.m_wrap == WrapMode::PingPong && e.time > 0 && e.time < len) {
                    const double back = base + 2 * len - e.time;
                    if (inRange(back)) m_eventScratch.emplace_back(back, &e.name);
                }
            }
        }
    }
    if (m_eventScratch.empty()) return;
    std::stable_sort(m_eventScratch.begin(), m_eventScratch.end(),
                     [forward](const auto& a, const auto& b) { return forward ? a.first < b.first : a.first > b.first; });
    const size_t n = std::min(m_eventScratch.size(), kMaxEventsPerFrame);
    for (size_t i = 0; i < n; i++) fired.push_back(*m_eventScratch[i].second);
}

void ClipPlayer::update(float dt, std::vector<std::string>& fired) {
    m_ended.clear();
    bool sample = m_dirty;
    m_dirty = false;
    if (dt > 0) {
        // Index loop: the states vector does not change here, but stay honest about it.
        for (size_t i = 0; i < m_states.size(); i++) {
            AnimationState& s = *m_states[i];
            if (!s.m_enabled) continue;
            advance(s, dt, fired);
            sample = true;
        }
    }
    if (sample) sampleAndApply();
}

void ClipPlayer::sampleNow() { sampleAndApply(); }

// --- ClipPlayer: binding and sampling -------------------------------------------------------------------

GameObject* ClipPlayer::resolve(const std::string& path) const {
    if (!m_root) return nullptr;
    if (path.empty()) return m_root;
    Transform* t = m_root->transform().find(path);
    return t ? &t->gameObject() : nullptr;
}

void ClipPlayer::bind(AnimationState& s) {
    const auto& tracks = s.clip().tracks();
    s.m_channel.assign(tracks.size(), -1);
    s.m_hint.assign(tracks.size(), 0);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    s.m_euler.assign(tracks.size(), AnimationState::EulerCache{{nan, nan, nan}, {0, 0, 0}, {1, 1, 1}});
    s.m_bound = true;
    for (size_t i = 0; i < tracks.size(); i++) {
        const Track& t = tracks[i];
        GameObject* obj = resolve(t.path);
        if (!obj) continue;  // a path this object lacks animates nothing
        if (isTransformKind(t.kind)) {
            size_t k = 0;
            while (k < m_xforms.size() && m_xforms[k].obj.get() != obj) k++;
            if (k == m_xforms.size()) m_xforms.push_back(XformChannel{Ref<GameObject>(obj)});
            s.m_channel[i] = static_cast<int32_t>(k);
        } else if (t.kind == TrackKind::Active) {
            size_t k = 0;
            while (k < m_actives.size() && m_actives[k].obj.get() != obj) k++;
            if (k == m_actives.size()) m_actives.push_back(ActiveChannel{Ref<GameObject>(obj)});
            s.m_channel[i] = static_cast<int32_t>(k);
        } else {
            size_t k = 0;
            while (k < m_props.size() && !(m_props[k].obj.get() == obj && m_props[k].name == t.property)) k++;
            if (k == m_props.size()) {
                PropChannel p;
                p.obj = obj;
                p.name = t.property;
                // The component that answers for the name; found again at apply time if none does yet.
                for (const auto& c : obj->components()) {
                    float v;
                    if (!c->destroyed() && c->getFloatProperty(p.name, v)) {
                        p.comp = c.get();
                        break;
                    }
                }
                m_props.push_back(std::move(p));
            }
            s.m_channel[i] = static_cast<int32_t>(k);
        }
    }
}

void ClipPlayer::accumulate(AnimationState& s) {
    if (!s.m_bound) bind(s);
    const float w = s.m_weight;
    const float t = s.sampleTime();
    const auto& tracks = s.clip().tracks();
    for (size_t i = 0; i < tracks.size(); i++) {
        const int32_t ch = s.m_channel[i];
        if (ch < 0) continue;
        const Track& tr = tracks[i];
        float v[4];
        tr.evaluate(t, v, s.m_hint[i]);
        switch (tr.kind) {
            case TrackKind::Position:
            case TrackKind::Scale: {
                XformChannel& c = m_xforms[ch];
                Vec3& acc = tr.kind == TrackKind::Position ? c.pos : c.scl;
                Vec3& aw = tr.kind == TrackKind::Position ? c.posW : c.sclW;
                for (int a = 0; a < 3; a++) {
                    if (tr.axisMask & (1u << a)) {
                        acc[a] += w * v[a];
                        aw[a] += w;
                    }
                }
                c.touched = true;
                break;
            }
            case TrackKind::EulerRotation:
            case TrackKind::QuatRotation: {
                XformChannel& c = m_xforms[ch];
                Quat q;
                if (tr.kind == TrackKind::EulerRotation) {
                    AnimationState::EulerCache& e = s.m_euler[i];
                    for (int a = 0; a < 3; a++) {
                        if (v[a] != e.angle[a]) {
                            e.angle[a] = v[a];
                            sinCos(v[a] * (kDeg2Rad * 0.5f), e.s[a], e.c[a]);
                        }
                    }
                    q = fromHalfAngles(e.s[0], e.c[0], e.s[1], e.c[1], e.s[2], e.c[2]);
                } else {
                    q = glm::normalize(Quat(v[3], v[0], v[1], v[2]));
                }
                Vec4 qv(q.x, q.y, q.z, q.w);
                if (glm::dot(c.rot, qv) < 0) qv = -qv;
                c.rot += w * qv;
                c.rotW += w;
                c.touched = true;
                break;
            }
            case TrackKind::Active: {
                ActiveChannel& c = m_actives[ch];
                if (!c.touched || w > c.w) {
                    c.value = v[0];
                    c.w = w;
                }
                c.touched = true;
                break;
            }
            case TrackKind::Property: {
                PropChannel& c = m_props[ch];
                c.acc += w * v[0];
                c.w += w;
                c.touched = true;
                break;
            }
        }
    }
}

void ClipPlayer::sampleAndApply() {
    for (auto& sp : m_states) {
        AnimationState& s = *sp;
        const bool contributes = (s.m_enabled || s.m_sampleFinal) && s.m_weight > 0;
        s.m_sampleFinal = false;
        if (contributes) accumulate(s);
    }
    apply();
}

void ClipPlayer::apply() {
    // Where the weights add up to less than one, the rest of the pose is what the object had: a clip
    // fading in from rest blends out of the pose it found. Above one they are normalised.
    // (A sum a hair under one, as two fading weights give, counts as whole: it saves a slerp and
    // reads the same.)
    constexpr float kWhole = 1 - 1e-4f;
    auto blend = [](float cur, float acc, float w) { return w >= kWhole ? acc / w : cur * (1 - w) + acc; };
    for (XformChannel& c : m_xforms) {
        if (!c.touched) continue;
        c.touched = false;
        GameObject* o = c.obj.get();
        if (o && !o->destroyed()) {
            Transform& t = o->transform();
            Vec3 p = t.localPosition();
            Vec3 sc = t.localScale();
            Quat r = t.localRotation();
            bool pc = false, rc = false, scc = false;
            for (int a = 0; a < 3; a++) {
                if (c.posW[a] > 0) {
                    float v = blend(p[a], c.pos[a], c.posW[a]);
                    if (v != p[a]) p[a] = v, pc = true;
                }
                if (c.sclW[a] > 0) {
                    float v = blend(sc[a], c.scl[a], c.sclW[a]);
                    if (v != sc[a]) sc[a] = v, scc = true;
                }
            }
            if (c.rotW > 0 && glm::dot(c.rot, c.rot) > 0) {
                Quat q = glm::normalize(Quat(c.rot.w, c.rot.x, c.rot.y, c.rot.z));
                if (c.rotW < kWhole) q = slerp(r, q, c.rotW);
                // Unchanged poses are not written again, so that a held pose does not look like a move.
                if (std::fabs(glm::dot(q, r)) < 1.0f - 1e-7f) r = q, rc = true;
            }
            if (pc && rc) {
                t.setLocalPositionAndRotation(p, r);
            } else if (pc) {
                t.setLocalPosition(p);
            } else if (rc) {
                t.setLocalRotation(r);
            }
            if (scc) t.setLocalScale(sc);
        }
        c.pos = c.posW = c.scl = c.sclW = Vec3(0);
        c.rot = Vec4(0);
        c.rotW = 0;
    }
    for (PropChannel& c : m_props) {
        if (!c.touched) continue;
        c.touched = false;
        GameObject* o = c.obj.get();
        const float acc = c.acc, w = c.w;
        c.acc = c.w = 0;
        if (!o || o->destroyed() || w <= 0) continue;
        Component* comp = c.comp.get();
        if (comp && comp->destroyed()) comp = nullptr;
        float v = acc / w;
        if (w < kWhole && comp) {
            float cur;
            if (comp->getFloatProperty(c.name, cur)) v = cur * (1 - w) + acc;
        }
        if (comp && comp->setFloatProperty(c.name, v)) continue;
        comp = nullptr;
        for (size_t i = 0; i < o->components().size(); i++) {
            Component* cand = o->components()[i].get();
            if (!cand->destroyed() && cand->setFloatProperty(c.name, v)) {
                comp = cand;
                break;
            }
        }
        c.comp = comp;
        if (!comp && !c.warned) {
            c.warned = true;
            std::fprintf(stderr, "moathouse: animation: no component on \"%s\" answers for \"%s\"\n",
                         o->name().c_str(), c.name.c_str());
        }
    }
    // Shown and hidden last: the hooks that run may play, stop or destroy things.
    for (size_t i = 0; i < m_actives.size(); i++) {
        ActiveChannel& c = m_actives[i];
        if (!c.touched) continue;
        c.touched = false;
        c.w = 0;
        Ref<GameObject> ref = c.obj;
        const bool show = c.value > 0.5f;
        GameObject* o = ref.get();
        if (o && !o->destroyed() && o->activeSelf() != show) o->setActive(show);
    }
}

}  // namespace moat

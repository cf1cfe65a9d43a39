/*
 * Turns sounds reported by the audio service into fading lines of text. heard() matches a clip to
 * a rule and puts its words in a slot, update() ages the slots and clears old ones, and layout()
 * sorts the live slots by age and writes them to the screen lines. start() must run first: it
 * makes one slot per line, and without slots heard() drops every sound.
 */
#include "game/frontend/captions.h"

#include <algorithm>
#include <cmath>

#include "engine/prefs/prefs.h"
#include "engine/scene/gameobject.h"
#include "engine/trace/trace.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui.h"
#include "game/core/stored_settings.h"

namespace moat {

namespace {
constexpr int kFontSizes[] = {26, 34, 44};
}  // namespace

void Captions::start() {
    m_slots.assign(lines.size(), Slot{});
    if (Audio* a = engine().findService<Audio>()) {
        Ref<Captions> self = this;
        // The callback holds a Ref and checks it on each call, so a sound reported after the
        // captions are gone does nothing.
        a->setHeardObserver([self](const Audio::Heard& h) {
            if (Captions* c = self.get()) c->heard(h);
        });
        m_listening = true;
    }
    layout();
}

void Captions::onDestroy() {
    if (!m_listening) return;
    if (Audio* a = engine().findService<Audio>()) a->setHeardObserver(nullptr);
}

// The first match wins, so a longer prefix must stand before a shorter one: with "step" listed
// ahead of "stepWood", the latter is never reached.
const CaptionRule* Captions::ruleFor(const std::string& clip) const {
    for (const CaptionRule& r : rules)
        if (clip.rfind(r.clipPrefix, 0) == 0) return &r;
    return nullptr;
}

// Height is ignored, so a sound straight overhead gets no arrow. For x 1, z 1 the angle is 45
// degrees, past the 35 degree limit for ahead, so the arrow points right.
const char* Captions::arrowFor(Vec3 d) {
    const float flat = std::sqrt(d.x * d.x + d.z * d.z);
    if (flat < 1e-3f) return "";
    const float deg = glm::degrees(std::atan2(d.x, d.z));  // 0 ahead, 90 right
    if (std::abs(deg) <= 35) return "\u2191";
    if (std::abs(deg) >= 145) return "\u2193";
    return deg > 0 ? "\u2192" : "\u2190";
}

void Captions::heard(const Audio::Heard& h) {
    if (stored::read(prefs(), stored::captionsOnOff) != 1 || m_slots.empty()) return;
    const CaptionRule* rule = ruleFor(h.clip);
    if (!rule || h.loudness < rule->minLoudness) return;
    const std::string arrow = arrowFor(h.fromListener);
    // The same sound again (steps, the clock) keeps its line fresh rather than filling the screen.
    auto same = std::find_if(m_slots.begin(), m_slots.end(), [&](const Slot& s) { return s.words == rule->words; });
    if (same == m_slots.end()) {
        // Takes the oldest slot. Unused ones start at age 1e9 and expired ones keep an age above 4
        // s, so free slots go before any line still showing.
        same = std::max_element(m_slots.begin(), m_slots.end(), [](const Slot& a, const Slot& b) { return a.age < b.age; });
        trace().emit(TraceCat::Game, [&] {
            return TraceData().field("event", "caption").field("words", rule->words).field("arrow", arrow);
        });
    }
    same->words = rule->words;
    same->arrow = arrow;
    same->age = 0;
    layout();
}

void Captions::update() {
    // Unscaled time lets captions fade even while game time is slowed or stopped.
    const float dt = time().unscaledDeltaTime();
    bool changed = false;
    for (Slot& s : m_slots) {
        if (s.words.empty()) continue;
        s.age += dt;
        if (s.age > kShowSeconds + kFadeSeconds) s.words.clear();
        // Set for a slot cleared just now too, so its line is hidden in this frame.
        changed = true;
    }
    if (changed) layout();
}

std::vector<std::string> Captions::shown() const {
    std::vector<std::string> out;
    for (const Slot& s : m_slots)
        if (!s.words.empty()) out.push_back(s.words);
    return out;
}

void Captions::layout() {
    const bool on = stored::read(prefs(), stored::captionsOnOff) == 1;
    // Clamped because it indexes kFontSizes, and a stored value could lie outside 0 to 2.
    const int32_t size = std::clamp(stored::read(prefs(), stored::captionSize), 0, 2);
    const float band = stored::percent(prefs(), stored::captionBackground, 0, 100);
    const int font = kFontSizes[size];
    // The newest caption sits lowest, the older ones stack above it.
    std::vector<size_t> order;
    for (size_t i = 0; i < m_slots.size(); i++)
        if (on && !m_slots[i].words.empty()) order.push_back(i);
    // Row 0 gets the youngest slot. With captions off the list is empty and every line is hidden
    // below.
    std::sort(order.begin(), order.end(), [this](size_t a, size_t b) { return m_slots[a].age < m_slots[b].age; });
    for (size_t row = 0; row < lines.size(); row++) {
        const Line& l = lines[row];
        GameObject* root = l.root.get();
        if (!root) continue;
        if (row >= order.size()) {
            root->setActive(false);
            continue;
        }
        const Slot& s = m_slots[order[row]];
        // Full for 3 s, then falling over 1 s: at age 3.5 alpha is 0.5.
        const float alpha = s.age <= kShowSeconds ? 1.0f : std::max(0.0f, 1.0f - (s.age - kShowSeconds) / kFadeSeconds);
        root->setActive(true);
        // Estimated from the length, not measured: 10 characters at font 34 give 34 * 0.56 * 13 +
        // 48, about 296, capped at 1100.
        const float width = std::min(1100.0f, font * 0.56f * static_cast<float>(s.words.size() + 3) + 48);
        if (auto* rt = root->getComponent<RectTransform>()) {
            rt->sizeDelta = {width, font * 1.6f};
            rt->anchoredPosition = {0, static_cast<float>(row) * font * 1.75f};
        }
        if (Graphic* g = l.band.get()) g->setColor({0, 0, 0, band * alpha});
        if (Text* t = l.words.get()) {
            t->setText(s.words);
            t->fontSize = font;
            t->setColor({1, 1, 1, alpha});
        }
        if (Text* t = l.arrow.get()) {
            t->setText(s.arrow);
            t->fontSize = font;
            t->setColor({1, 0.85f, 0.4f, alpha});
        }
    }
}

}  // namespace moat

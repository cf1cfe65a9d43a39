#pragma once
// A set of sounds the synthesiser makes on first use and keeps, each from its recipe (the creatures'
// and the gadgets' sounds). A sound asked for from two threads at once is made once.
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "content/assets/sounds/synth.h"
#include "engine/audio/audio_clip.h"

namespace moat::sounds {

struct ClipRecipe {
    std::string_view name;
    std::function<synth::Buffer(synth::Rng&)> make;
};

class MadeOnUse {
public:
    explicit MadeOnUse(std::vector<ClipRecipe> recipes) : m_recipes(std::move(recipes)) {
        for (const ClipRecipe& r : m_recipes) m_names.push_back(r.name);
    }
    // Every name it makes, in the recipes' order.
    const std::vector<std::string_view>& names() const { return m_names; }
    // The sound of that name, made the first time; null for an unknown name.
    AudioClipPtr get(std::string_view name) {
        std::lock_guard<std::mutex> guard(m_lock);
        if (auto it = m_made.find(name); it != m_made.end()) return it->second;
        for (const ClipRecipe& r : m_recipes) {
            if (r.name != name) continue;
            synth::Rng rng = synth::Rng::forName(r.name);
            AudioClipPtr clip = makeClip(std::string(r.name), r.make(rng), synth::kRate);
            m_made.emplace(std::string(name), clip);
            return clip;
        }
        return nullptr;
    }

private:
    std::vector<ClipRecipe> m_recipes;
    std::vector<std::string_view> m_names;
    std::mutex m_lock;
    std::map<std::string, AudioClipPtr, std::less<>> m_made;
};

}  // namespace moat::sounds

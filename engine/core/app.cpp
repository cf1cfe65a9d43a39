/*
 * Keeps scene builders by name, holds one pending scene request until the engine's frame end picks
 * it up, and filters web addresses before the plugged-in opener gets them.
 */
#include "engine/core/app.h"

namespace moat {

void App::registerScene(const std::string& name, SceneBuilder builder) { m_scenes[name] = std::move(builder); }

std::vector<std::string> App::sceneNames() const {
    std::vector<std::string> out;
    for (auto& [n, b] : m_scenes) out.push_back(n);
    return out;
}

bool App::loadScene(const std::string& name) {
    if (!hasScene(name)) return false;
    // A later request in the same frame replaces this one.
    m_pending = name;
    return true;
}

const SceneBuilder* App::builder(const std::string& name) const {
    auto it = m_scenes.find(name);
    return it == m_scenes.end() ? nullptr : &it->second;
}

bool App::safeURL(const std::string& url) {
    auto starts = [&](const char* p) { return url.rfind(p, 0) == 0; };
    size_t schemeLen = starts("https://") ? 8 : (starts("http://") ? 7 : 0);
    if (schemeLen == 0 || url.size() <= schemeLen || url.size() > 2048) return false;
    // Unsigned, so bytes from 0x80 up fail the 0x7f test instead of turning negative.
    for (unsigned char c : url) {
        if (c <= ' ' || c >= 0x7f || c == '"' || c == '\'' || c == '`' || c == '\\') return false;
    }
    return true;
}

bool App::openURL(const std::string& url) {
    if (!safeURL(url)) return false;
    // Recorded before the opener runs, so failed openings are listed too.
    m_opened.push_back(url);
    if (m_opener) return m_opener(url);
    return true;
}

}  // namespace moat

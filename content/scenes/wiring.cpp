/*
 * Looks up scene objects by name and keeps one process-wide list of the required ones that were
 * absent. Each look-up first calls note, which drops misses from an earlier scene; need and
 * needAll then log and record a failure, while the maybe forms leave the empty result to the
 * caller.
 */
#include "content/scenes/wiring.h"

#include <cstdio>

#include "engine/scene/scene.h"

namespace moat {

namespace {

struct Record {
    int sceneId = -1;
    std::vector<WireMiss> misses;
};

Record& record() {
    static Record r;
    return r;
}

std::string leaf(const char* path) {
    std::string_view p(path);
    size_t slash = p.find_last_of('/');
    return std::string(slash == std::string_view::npos ? p : p.substr(slash + 1));
}

// Starts a fresh list when the look-ups move on to another scene.
void note(const Scene& s) {
    Record& r = record();
    // Clearing waits for the next look-up, so wireMisses still shows the old scene's list until
    // then.
    if (r.sceneId != s.activeSceneId()) {
        r.sceneId = s.activeSceneId();
        r.misses.clear();
    }
}

}  // namespace

Wiring::Wiring(Scene& scene, SourceLocation where) : m_scene(scene), m_file(leaf(where.file_name())) {}

GameObject* Wiring::need(std::string_view name, std::string_view field, SourceLocation where) {
    note(m_scene);
    GameObject* o = m_scene.find(name);
    if (!o) miss(name, field, where);
    return o;
}

GameObject* Wiring::maybe(std::string_view name, std::string_view) {
    note(m_scene);
    return m_scene.find(name);
}

std::vector<GameObject*> Wiring::needAll(std::string_view name, std::string_view field, SourceLocation where) {
    note(m_scene);
    std::vector<GameObject*> all = m_scene.findAll(name);
    if (all.empty()) miss(name, field, where);
    return all;
}

std::vector<GameObject*> Wiring::maybeAll(std::string_view name) {
    note(m_scene);
    return m_scene.findAll(name);
}

void Wiring::miss(std::string_view name, std::string_view field, const SourceLocation& where) {
    // The file was taken at construction and the line at the look-up, so the pair is right only
    // when both happen in one source file.
    WireMiss m{std::string(name), std::string(field), m_file, static_cast<int>(where.line())};
    // A wiring fault is silent in play; the log is where it shows outside the tests.
    std::fprintf(stderr, "wiring: no object %s\n", describe(m).c_str());
    record().misses.push_back(std::move(m));
}

// A reference to the live list: later look-ups can add to it or empty it.
const std::vector<WireMiss>& wireMisses() { return record().misses; }

void clearWireMisses() { record() = Record{}; }

std::string describe(const WireMiss& m) {
    return "\"" + m.name + "\" for " + m.field + " (" + m.file + ":" + std::to_string(m.line) + ")";
}

}  // namespace moat

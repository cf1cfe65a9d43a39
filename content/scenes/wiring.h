#pragma once
// Checked look-ups by name for the code that wires a scene's objects together.
//
// Behaviours skip a missing reference without a word, as they must in play, so a misspelt or renamed
// object would only ever show as something that quietly does nothing. Every look-up a wire file makes
// therefore goes through a `Wiring`, which keeps each miss with the wire file, the line and the field
// it was to fill:
//
//   Wiring w(scene);                                  // the file is taken from the call site
//   c->pianoLucka = w.need("PianoLucka", "pianoLucka");  // the scene must have it
//   if (GameObject* o = w.maybe("SkipIntroButton", "SkipIntroButton")) ...  // it may lack it
//   for (GameObject* v : w.needAll("hideTrigger", "hide volumes")) ...      // one at least
//
// `need` is for what the scene builds (a miss is a wiring fault); `maybe` is for what a scene may
// lack by its nature (a film scene without an enemy, a hand-built test house). `wireMisses()` lists
// the misses of `need` look-ups made while building the latest scene; a test loads every scene and
// fails on any of them.
#include "engine/platform/source_location.h"
#include <string>
#include <string_view>
#include <vector>

namespace moat {

class GameObject;
class Scene;

// A required look-up that found nothing.
struct WireMiss {
    std::string name;   // the object name looked up
    std::string field;  // what it was to fill
    std::string file;   // the wire file, without its folder
    int line = 0;
};

class Wiring {
public:
    explicit Wiring(Scene& scene, SourceLocation where = SourceLocation::current());

    // The first object of `name`; a miss is recorded as a fault.
    GameObject* need(std::string_view name, std::string_view field,
                     SourceLocation where = SourceLocation::current());
    // The first object of `name`, or null: the scene may lack it.
    GameObject* maybe(std::string_view name, std::string_view field = {});
    // Every object of `name`; none at all is recorded as a fault.
    std::vector<GameObject*> needAll(std::string_view name, std::string_view field,
                                     SourceLocation where = SourceLocation::current());
    // Every object of `name`, maybe none.
    std::vector<GameObject*> maybeAll(std::string_view name);

    Scene& scene() const { return m_scene; }

private:
    void miss(std::string_view name, std::string_view field, const SourceLocation& where);

    Scene& m_scene;
    std::string m_file;
};

// The misses of required look-ups made while building the latest scene (a later scene's first
// look-up starts a fresh list). Scenes are built on the main thread.
const std::vector<WireMiss>& wireMisses();
// Forgets the misses so far (a test does this before it loads a scene that may wire nothing).
void clearWireMisses();
// "PianoLucka" for pianoLucka (wire_run.cpp:410): one line per miss, for messages.
std::string describe(const WireMiss& m);

}  // namespace moat

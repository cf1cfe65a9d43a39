#pragma once
// A small walled-off yard for the old woman: a floor she can walk, her sixteen patrol points on a grid,
// the player standing far away, and her rig reduced to what her behaviour touches (agent, clips, eye,
// ray origins, voice, music holders).
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/anim/animation.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/navigation.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/scene.h"
#include "game/enemies/enemy_ai_brimla.h"
#include "tests/support/fixture.h"

namespace moat::test {

class BrimlaTest : public EngineTest {
protected:
    BrimlaTest();

    // Builds the yard and her, wakes everything and bakes. Settings written before take effect at her
    // start.
    void build();
    // A point of the grid: patrol point k (1..16).
    static Vec3 pointPos(int k);
    GameObject* point(int k);

    // Fixed steps until `done` holds or `seconds` pass; true if it held.
    bool runUntil(double seconds, const std::function<bool()>& done);
    // Game time since the fixture started.
    double now();
    // Puts her (and her agent) at a place.
    void placeHer(const Vec3& p);
    // Puts the player's body at a place (the eye is 2.1 above it).
    void placePlayer(const Vec3& p);
    bool playing(const char* clip) const;
    float agentSpeed() const { return agent->speed(); }

    // A solid object tagged `tag` standing across her way at `center`, with the door clips; the open
    // clips lift it out of the way unless it is stuck.
    GameObject* doorAt(const std::string& name, const std::string& tag, const Vec3& center, bool stuck = false);

    // A marker as the noise sources leave it.
    Prefab markerTemplate() const;

    Navigation* nav = nullptr;
    GameObject* her = nullptr;
    EnemyAIBrimla* ai = nullptr;
    NavMeshAgent* agent = nullptr;
    Animation* clips = nullptr;
    GameObject* playerBody = nullptr;
    GameObject* eye = nullptr;
};

}  // namespace moat::test

#pragma once
// A walled-off yard for the old man: a floor, his nine patrol points on a grid, a player body with the
// points he aims and runs at, the old woman standing by (her AI switched off), the recovery controller
// and his rig reduced to what his behaviour touches (agent, clips, eye, gun, ray origins, voice,
// sleeping figure, music holders).
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/anim/animation.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/navigation.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/scene.h"
#include "game/enemies/enemy_ai_brimla.h"
#include "game/enemies/enemy_ai_grandpa.h"
#include "game/enemies/granpa_footstep.h"
#include "game/run/restart_real.h"
#include "tests/support/fixture.h"

namespace moat::test {

class GranpaTest : public EngineTest {
protected:
    GranpaTest();

    // Builds the yard and him, wakes everything and bakes. Settings written before take effect at
    // his start.
    void build();
    static Vec3 pointPos(int k);
    GameObject* point(int k);

    bool runUntil(double seconds, const std::function<bool()>& done);
    double now();
    void placeHim(const Vec3& p, float yaw = 0);
    void placePlayer(const Vec3& p);
    bool playing(const char* clip) const;
    float agentSpeed() const { return agent->speed(); }
    // He has seen the player for a while and chases him (seePlayer held).
    void startChase();
    // A marker of his as his noise sources leave it, at `at`.
    GameObject* markerAt(const Vec3& at);

    Navigation* nav = nullptr;
    GameObject* him = nullptr;
    EnemyAIGrandpa* ai = nullptr;
    GranpaFootstep* steps = nullptr;
    NavMeshAgent* agent = nullptr;
    Animation* clips = nullptr;
    GameObject* playerBody = nullptr;
    GameObject* camera = nullptr;
    GameObject* body = nullptr;      // his walking body
    GameObject* sleeping = nullptr;  // the figure on the sofa
    GameObject* gun = nullptr;
    GameObject* controller = nullptr;
    granpaRestartReal* back = nullptr;
    GameObject* her = nullptr;
    EnemyAIBrimla* herAi = nullptr;
};

}  // namespace moat::test

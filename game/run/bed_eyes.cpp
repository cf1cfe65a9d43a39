/*
 * Turns a camera under a bed toward the enemy that holds the player. start looks up the player's
 * look script by camera name; each update reads the old woman's AI flags to choose a face, turns
 * one step toward it and switches that script off.
 */
#include "game/run/bed_eyes.h"

#include "engine/math/math.h"
#include "engine/scene/gameobject.h"
#include "engine/scene/scene.h"
#include "engine/scene/transform.h"
#include "engine/time/time.h"
#include "game/enemies/enemy_ai_brimla.h"
#include "game/player/camera_follow_example.h"

namespace moat {

void bedEyes::start() {
    transform().setLocalEulerAngles({0, 90, 0});
    GameObject* cam = scene().find(cameraName);
    playerStop = cam;
    playerStopscript = cam ? cam->getComponent<CameraFollowExample>() : nullptr;
}

void bedEyes::update() {
    GameObject* woman = brimla.get();
    // The AI may sit on the referenced object, above it or below it, so parents are tried first
    // and children second.
    const EnemyAIBrimla* ai = woman ? woman->getComponentInParent<EnemyAIBrimla>() : nullptr;
    if (!ai && woman) ai = woman->getComponentInChildren<EnemyAIBrimla>(true);
    // Who holds the player: she has him while she looks under the bed; the old man has him when she
    // is told so (granpaGetPlayer).
    const GameObject* face = nullptr;
    if (ai && ai->brimlaLookUnderBed && lookAtBrimla)
        face = woman;
    else if (ai && ai->granpaGetPlayer && lookAtGranpa)
        face = granpa.get();
    if (!face) return;
    turnToward(*face, time().deltaTime());
    if (CameraFollowExample* look = playerStopscript.get()) look->setEnabled(false);
}

void bedEyes::turnToward(const GameObject& enemy, float dt) {
    const Vec3 to = enemy.transform().position() - transform().position();
    if (magnitude(to) < 1e-4f) return;
    // The step is capped by frame time: at speed 2 and dt 0.02 the view turns at most 0.04
    // radians, about 2.3 degrees.
    const Vec3 f = rotateTowards(transform().forward(), normalizeSafe(to), speed * dt, 0.0f);
    if (magnitude(f) > 1e-4f) transform().setRotation(lookRotation(f));
}

}  // namespace moat

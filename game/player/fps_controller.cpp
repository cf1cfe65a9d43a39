#include "game/player/fps_controller.h"

#include <cmath>

#include "engine/anim/animation.h"
#include "engine/physics/colliders.h"
#include "engine/physics/physics.h"
#include "engine/scene/gameobject.h"
#include "engine/scene/transform.h"
#include "engine/time/time.h"
#include "game/core/objects.h"
#include "game/player/footsteps.h"
#include "game/player/new_joystick_script.h"
#include "game/player/player_falling_sound.h"

namespace moat {

namespace {

constexpr float kTopEdge = 1.0f + 1e-4f;  // a normalised rim value may read a hair over 1
constexpr const char* kBobClips[] = {"HeadBobAnimation", "HeadBobAnimation2", "HeadBobAnimation3"};

void call(const std::function<void()>& f) {
    if (f) f();
}

bool isWaterName(const GameObject* o) {
    return o && (o->name() == "VallgravWater" || o->name() == "WaterTrigger");
}

}  // namespace

// The bands are those of the stick's travel; each edge belongs to the band above it and full travel
// (1.0, which the rim normalisation gives exactly) to the top band, so no stick position falls
// between bands and creeps at an unscaled speed.
bool FPSControllerNEW::band(Vec2 s, Band& out) const {
    float x = s.x, y = s.y;
    if (std::fabs(x) < std::fabs(y)) {
        if (y >= 0.8f && y <= kTopEdge) out = {forwardSpeed, playerCrouch ? 0.6f : 0.9f};
        else if (y >= 0.4f && y < 0.8f) out = {forwardSpeed, 0.6f};
        else if (y > -0.3f && y < 0.4f) out = {forwardSpeed, 0.4f};
        else if (y > -1.5f && y <= -0.3f) out = {backwardSpeed, playerCrouch ? 0.5f : 0.6f};
        else return false;
        out.speed *= std::fabs(y);
        return true;
    }
    float a = std::fabs(x);
    if (a > 0.1f && a < 0.4f) out = {sidestepSpeed, playerCrouch ? 0.3f : 0.5f};
    else if (a >= 0.4f && a < 0.8f) out = {sidestepSpeed, playerCrouch ? 0.4f : 0.6f};
    else if (a >= 0.8f && a <= kTopEdge) out = {sidestepSpeed, playerCrouch ? 0.5f : 0.7f};
    else return false;
    out.speed *= a;
    return true;
}

Footsteps* FPSControllerNEW::footsteps() const {
    GameObject* o = footstepScriptHolder.get();
    if (!o) return nullptr;
    Footsteps* f = m_steps.get();
    if (o != m_stepsOf || !f) {
        f = o->getComponent<Footsteps>();
        m_steps = f;
        m_stepsOf = o;
    }
    return f;
}

void FPSControllerNEW::playClip(const Ref<GameObject>& o, const char* clip) {
    GameObject* g = o.get();
    if (!g) return;
    if (Animation* a = g->getComponent<Animation>()) a->play(clip);
}

void FPSControllerNEW::setBobSpeed(float bob) {
    GameObject* g = headBobAnimHolder.get();
    Animation* a = g ? g->getComponent<Animation>() : nullptr;
    if (!a) return;
    for (const char* c : kBobClips) a->setSpeed(c, bob);
}

void FPSControllerNEW::start() {
    thisTransform = &gameObject();
    if (!character) character = gameObject().getComponent<CharacterController>();
    timeInAir = 0;
    if (GameObject* spawn = scene().find("PlayerSpawn")) transform().setPosition(spawn->transform().position());
}

void FPSControllerNEW::fixedUpdate() {
    CharacterController* cc = character.get();
    if (!cc) return;
    Transform& body = transform();
    const float dt = time().deltaTime();
    const Vec3 g = physics().gravity();
    NewJoystickScript* stick = joystick.get();
    const Vec2 in = stick ? stick->inputDir : Vec2(0, 0);

    // 1.
    if (playerRestart && !playerCaught) playerRestart = false;

    // 2. The stick in the body's frame, flat on the ground.
    Vec3 m = body.transformDirection({in.x, 0, in.y});
    Vec3 e = body.localEulerAngles();
    if (e.x != 0 || e.z != 0) body.setLocalEulerAngles({0, e.y, 0});
    m.y = 0;
    float len = glm::length(m);
    m = len > 0 ? m / len : Vec3(0);

    // 3. A caught player still sinks to the floor while the capture asks for it.
    if (tempGravity) {
        velocity.y += g.y * gravity * dt;
        PlayerIsGrounded = false;
        cc->move((Vec3(m.x * inAirMultiplier, m.y, m.z * inAirMultiplier) + velocity + g) * dt);
    }

    // 4.
    if (playerCaught) {
        if (!playerRestart) {
            playerRestart = true;
            show(joystickParent, false);
            show(crouchButton, false);
        }
        return;
    }

    // 5. Stick bands.
    Footsteps* steps = footsteps();
    Band b{0, 0};
    bool matched = band(in, b);
    if (matched) {
        playerMoving = true;
        if (steps) {
            steps->walk();
            steps->isWalking = true;
        }
        m *= b.speed;
        setBobSpeed(b.bob);
    } else {
        // The dead zone holds the player still: the flat direction is never used unscaled.
        m = Vec3(0);
        if (playerMoving) {
            playerMoving = false;
            if (steps) {
                steps->stopwalk();
                steps->isWalking = false;
            }
            playClip(footstepScriptHolder, "playerIdle");
        }
        // A nudge keeps the mover in contact with a rising platform.
        if (onElevator) cc->simpleMove(body.forward() * 0.001f);
    }

    // 6.
    if (!cc->isGrounded()) {
        velocity.y += g.y * gravity * dt;
        PlayerIsGrounded = false;
        m.x *= inAirMultiplier;
        m.z *= inAirMultiplier;
        if (steps) {
            steps->stopwalk();
            steps->isWalking = false;
        }
    } else if (!PlayerIsGrounded) {
        PlayerIsGrounded = true;
        timeInAir = 0;
    }

    // 7. The footfalls follow the ground actually covered, not the stick.
    const Vec3 before = body.position();
    cc->move((m + velocity + g) * dt);
    if (steps) {
        Vec3 d = body.position() - before;
        d.y = 0;
        steps->moved(glm::length(d));
    }

    if (!cc->isGrounded()) {
        // 8. In the air.
        PlayerIsGrounded = false;
        // The sequence does nothing once the fall is marked, so it is started only to mark it.
        if (!PlayerIsFalling) startSequence(playerFalling(), "playerFalling");
        timeInAir += dt;
        if (timeInAir > 0.3f) {
            show(FallsoundHolder, true);
            landSoundPlayed = false;
        }
        if (timeInAir > 2.0f) {
            if (GameObject* f = FallsoundHolder.get())
                if (auto* wind = f->getComponent<playerFallingSound>()) wind->playerFalling();
        }
    } else if (!PlayerIsGrounded) {
        // 9. The landing. The wind is let go before its holder hides, so the next long fall blows again.
        if (GameObject* f = FallsoundHolder.get())
            if (auto* wind = f->getComponent<playerFallingSound>()) wind->playerFallingNot();
        show(FallsoundHolder, false);
        PlayerIsGrounded = true;
        PlayerIsFalling = false;
        velocity = Vec3(0);
        // A landing in the middle of a capture is the capture's business, not a second death.
        bool capture = links.captureRunning && links.captureRunning();
        if (timeInAir > fallHurtBad && !capture) {
            timeInAir = 0;
            fallTimerStarted = false;
            show(footstepScriptHolder, false);
            forwardSpeed = backwardSpeed = sidestepSpeed = 0;
            call(links.standUp);
            playerCaught = true;
            PlayerLandBad();
        }
        if (!landSoundPlayed) {
            landSoundPlayed = true;
            call(links.playerLandJumpSound);
            if (timeInAir > 0.1f && !playerCrouch) playClip(playerLandAnim, "playerLand");
            timeInAir = 0;
        }
    }

    // 10.
    if (cc->isGrounded()) {
        if (!playerMoving) return;
        timeInAir = 0;
    }

    // 11. Rays only while moving: a player who stands still casts none.
    if (playerMoving) {
        surfaceRay();
        ceilingRay();
    }
}

void FPSControllerNEW::surfaceRay() {
    GameObject* from = checkGround.get();
    if (!from) return;
    RaycastHit hit;
    if (!physics().raycast(from->transform().position(), vec3::down, hit, 5.0f, kAllLayers)) return;
    Footsteps* steps = footsteps();
    const std::string& tag = hit.gameObject->tag();
    if (tag == "grus" && !walkingWater) {
        if (steps) {
            steps->walkGrus = true;
            steps->walkWater = steps->walkConcrete = false;
        }
        haveSplashed = false;
    } else if ((tag == "floor" || tag == "tak") && !walkingWater) {
        if (steps) {
            steps->walkConcrete = true;
            steps->walkBoards = hit.gameObject->getComponent<BoardFloor>() != nullptr;
            steps->walkWater = steps->walkGrus = false;
        }
        haveSplashed = false;
    } else if (tag == "vallgrav") {
        call(links.moatAlert);
        if (steps) {
            steps->walkWater = true;
            steps->walkConcrete = steps->walkGrus = false;
        }
        if (!haveSplashed) {
            haveSplashed = true;
            call(links.landInWater);
        }
    }
}

void FPSControllerNEW::ceilingRay() {
    RaycastHit hit;
    const LayerMask notPlayer = static_cast<LayerMask>(-257);
    // The body's own solids above its origin (the sight points around the eye, on a layer of their
    // own) are no ceiling: crouched, the eye comes down within reach of the ray.
    const bool any = physics().raycastPast(transform(), transform().position(), transform().up(), hit, kInfinity, notPlayer);
    // Open sky is as good as a high ceiling: a crouched player who comes out from under a low roof
    // into the open can stand up again.
    if (!any) {
        show(crouchButton, true);
        NotStand = false;
        return;
    }
    bool water = isWaterName(hit.gameObject) || isWaterName(hit.bodyObject);
    if (hit.distance < kStandRoom && playerCrouch && !water) {
        show(crouchButton, false);
        NotStand = true;
    } else if (hit.distance > kStandRoom && !playerCrouch && !water) {
        show(crouchButton, true);
    } else {
        show(crouchButton, true);
        NotStand = false;
    }
}

void FPSControllerNEW::makeRagdoll() {
    if (ragdollIsHere || !playerRagdoll) return;
    scene().instantiate(playerRagdoll, transform().position(), transform().rotation());
    ragdollIsHere = true;
}

void FPSControllerNEW::OnEndGame() { setEnabled(false); }

void FPSControllerNEW::PlayerGetsCaught() {
    show(FallsoundHolder, false);
    playerCaught = true;
    makeRagdoll();
    show(footstepScriptHolder, false);
}

void FPSControllerNEW::PlayerLandBad() {
    show(FallsoundHolder, false);
    makeRagdoll();
    call(links.huntMusicOff);
    show(footstepScriptHolder, false);
    call(links.fallDead);
}

void FPSControllerNEW::resetPlayerMovement() {
    fallTimerStarted = false;
    timeInAir = 0;
    velocity = Vec3(0);
    // A new day starts standing in a room; nothing from the last one may keep him from standing.
    NotStand = false;
    if (NewJoystickScript* j = joystick.get()) j->resetJoystick();
}

void FPSControllerNEW::vorthessaAttack() {
    if (CharacterController* cc = character.get()) cc->simpleMove(Vec3(0));
}

Sequence FPSControllerNEW::playerFalling() {
    if (PlayerIsFalling) co_return;
    PlayerIsFalling = true;
    co_await wait(0.2);
}

}  // namespace moat

/*
 * Trigger handlers that turn the player's position into state other behaviours read. They pick out
 * colliders by tag or name, reach their targets through scene references and skip a target that is
 * missing. Storey volumes write one shared set of flags, whose listeners hear only real changes.
 * The water handlers write the step surface and, in shallow water, the wading flag; the start room
 * keeps rewriting notTouchPlayer on both eyes while something stays inside.
 */
#include "game/player/floor_tracking.h"

#include "engine/physics/colliders.h"
#include "engine/physics/physics.h"
#include "engine/scene/gameobject.h"
#include "engine/trace/trace.h"
#include "game/core/stored_settings.h"
#include "game/enemies/enemy_ai_brimla.h"
#include "game/enemies/enemy_ai_grandpa.h"
#include "game/enemies/enemy_ai_grandpa.h"
#include "game/enemies/enemy_eye.h"
#include "game/enemies/enemy_eye_granpa.h"
#include "game/player/footsteps.h"
#include "game/player/fps_controller.h"
#include "game/props/sound_effects.h"
#include "game/run/capture_util.h"
#include "game/world/doors.h"

namespace moat {

using capture::componentOn;

namespace {

bool isPlayer(const Collider& c) { return c.gameObject().compareTag("Player"); }

// Footsteps::step tests walkConcrete first and walkGrus before water, so both must be cleared or
// the water clips would not be chosen. walkBoards can stay as it is, since it is read only on the
// concrete branch.
void waterSteps(Footsteps* steps) {
    if (!steps) return;
    steps->walkWater = true;
    steps->walkConcrete = steps->walkGrus = false;
}

const char* storeyName(PlayerStoreyVolume::Storey s) {
    switch (s) {
        case PlayerStoreyVolume::Storey::Cellar: return "cellar";
        case PlayerStoreyVolume::Storey::First: return "first";
        case PlayerStoreyVolume::Storey::Second: return "second";
        case PlayerStoreyVolume::Storey::Third: return "third";
        case PlayerStoreyVolume::Storey::Outdoors: return "outdoors";
    }
    return "";
}

}  // namespace

// ---- storeys ---------------------------------------------------------------------------------------

void PlayerFloorFlags::set(bool cellar, bool first, bool second, bool third) {
    const bool changed = cellar != playerOnCellarFloor || first != playerOnFirstFloor ||
                         second != playerOnSecondFloor || third != playerOnThirdFloor;
    playerOnCellarFloor = cellar;
    playerOnFirstFloor = first;
    playerOnSecondFloor = second;
    playerOnThirdFloor = third;
    if (!changed) return;
    // The loop walks the vector itself, so a listener must not add or remove entries while it is
    // being told.
    for (const auto& tell : listeners)
        if (tell) tell(*this);
}

// There is no exit handler: the flags hold until another volume is entered, so between volumes the
// last storey stands.
void PlayerStoreyVolume::onTriggerEnter(Collider& other) {
    if (!isPlayer(other)) return;
    auto* flags = componentOn<PlayerFloorFlags>(GameController);
    if (!flags) return;
    const Storey s = storey();
    // Copied because set overwrites the flags. Going from first to second, was is 0,1,0,0 and now
    // is 0,0,1,0, so the change is traced; entering first again gives equal arrays and no trace.
    const bool was[] = {flags->playerOnCellarFloor, flags->playerOnFirstFloor, flags->playerOnSecondFloor,
                        flags->playerOnThirdFloor};
    flags->set(s == Storey::Cellar, s == Storey::First, s == Storey::Second, s == Storey::Third);
    const bool now[] = {flags->playerOnCellarFloor, flags->playerOnFirstFloor, flags->playerOnSecondFloor,
                        flags->playerOnThirdFloor};
    if (std::equal(std::begin(was), std::end(was), std::begin(now))) return;
    trace().emit(TraceCat::Game, [s] { return TraceData().field("event", "storey").field("storey", storeyName(s)); });
}

// ---- shallow water ---------------------------------------------------------------------------------

void playerWalkingWater::onTriggerEnter(Collider& other) { wade(other, true); }
void playerWalkingWater::onTriggerExit(Collider& other) { wade(other, false); }

void playerWalkingWater::wade(Collider& other, bool in) {
    GameObject& o = other.gameObject();
    if (o.compareTag("Player")) {
        // The controller's surface ray passes over the grus and floor tags while walkingWater is
        // set, which keeps it from overwriting the water steps chosen below.
        if (auto* fps = componentOn<FPSControllerNEW>(player)) fps->walkingWater = in;
        // While he wades the surface under him is water, whatever the floor below it is tagged; on
        // the way out the floor's own sound comes back with the next step on it.
        if (in) waterSteps(componentOn<Footsteps>(footstepScriptHolder));
        return;
    }
    if (stored::read(prefs(), stored::haveGuests) != 1) return;
    if (o.compareTag("brimla"))
        if (auto* ai = componentOn<EnemyAIBrimla>(brimla)) ai->walkingWater = in;
    if (o.compareTag("granpa"))
        if (auto* ai = componentOn<EnemyAIGrandpa>(granpa)) ai->walkingWater = in;
}

// ---- the player's own volume -----------------------------------------------------------------------

void playerResetFloor::onTriggerEnter(Collider& other) {
    GameObject& o = other.gameObject();
    GameObject* body = player.get();
    if (o.compareTag("resetfloor")) {
        if (!body) return;
        if (GameObject* p = playerResetPos.get()) body->transform().setPosition(p->transform().position());
        // He is put back standing: the fall that brought him here does not carry on into a landing
        // that would kill him.
        if (auto* fps = body->getComponent<FPSControllerNEW>()) fps->resetPlayerMovement();
        trace().emit(TraceCat::Game, [] { return TraceData().field("event", "playerReset"); });
        return;
    }
    if (o.name() == "Water") {
        if (!body) return;
        if (auto* mover = body->getComponent<CharacterController>()) physics().ignoreCollision(*mover, other, true);
        return;
    }
    if (o.compareTag("vallgrav")) {
        if (monsterHunts) monsterHunts();
        waterSteps(componentOn<Footsteps>(footstepScriptHolder));
        // The controller has its own flag of this name, which dry ground clears; nothing in this
        // handler clears this one. The hunt and the step surface above are repeated at every
        // entry, the splash is not.
        if (!haveSplashed) {
            haveSplashed = true;
            if (auto* bank = componentOn<soundEffects>(soundHolder)) bank->landInWater();
        }
        trace().emit(TraceCat::Game, [] { return TraceData().field("event", "inTheMoat"); });
    }
}

// ---- the start room --------------------------------------------------------------------------------

bool playerStartPosNotTouch::protecting() const {
    // Asking the old woman's eye is enough where both exist, because setNotTouch writes the same
    // value to both. Without her eye the answer is false, even if his is set.
    auto* eye = componentOn<EnemyEye>(brimlaEye);
    return eye && eye->notTouchPlayer;
}

void playerStartPosNotTouch::setNotTouch(bool on) {
    if (auto* eye = componentOn<EnemyEye>(brimlaEye)) eye->notTouchPlayer = on;
    if (auto* eye = componentOn<EnemyEyeGranpa>(granpaEye)) eye->notTouchPlayer = on;
}

// Decided anew on every stay, since the lock or the knowledge of the teddy can change while he is
// inside. The teddy comes first and lifts the protection even behind a locked door. An unlocked
// door lifts it whichever collider is staying, while a non-player behind a locked one changes
// nothing. A missing door counts as unlocked.
void playerStartPosNotTouch::onTriggerStay(Collider& other) {
    auto* her = componentOn<EnemyAIBrimla>(brimla);
    const bool bothKnowOfTeddy = her && her->playerHaveTeddy && granpaHasTeddy && granpaHasTeddy();
    GameObject* d = door.get();
    const bool locked = d && d->compareTag(doortag::kInnerLocked);
    if (bothKnowOfTeddy) {
        setNotTouch(false);
    } else if (isPlayer(other) && locked) {
        setNotTouch(true);
    } else if (!locked) {
        setNotTouch(false);
    }
}

void playerStartPosNotTouch::onTriggerExit(Collider& other) {
    if (isPlayer(other)) setNotTouch(false);
}

// ---- a landing spot --------------------------------------------------------------------------------

void playerLandBR::onTriggerEnter(Collider& other) {
    if (!isPlayer(other)) return;
    if (auto* bank = componentOn<soundEffects>(soundHolder)) bank->playerLandBRSound();
    // Deactivating the spot is what keeps the thud to one, and it happens even if no sound bank
    // was found.
    gameObject().setActive(false);
}

}  // namespace moat

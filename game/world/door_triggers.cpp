/*
 * Reacts to characters and the shelf entering or leaving trigger volumes by playing door clips,
 * changing door tags and setting flags on other behaviours. A house door's tag serves as its
 * state: handlers read it before acting, and a door in motion is left alone. Hiding places write
 * playerHiding on the enemies' AI or on the follower. The shelf's volume and moveHylla work as a
 * pair, the volume telling the shelf when it has been freed. The wardrobe's closing trigger sets
 * doorsClosed on both leaves, and each leaf's update() then watches for its own opening clip to
 * release the player.
 */
#include "game/world/door_triggers.h"

#include <string_view>

#include "engine/anim/animation.h"
#include "engine/audio/audio.h"
#include "engine/physics/colliders.h"
#include "engine/scene/gameobject.h"
#include "engine/scene/scene.h"
#include "engine/trace/trace.h"
#include "game/enemies/enemy_ai_brimla.h"
#include "game/enemies/enemy_ai_grandpa.h"
#include "game/enemies/follower.h"
#include "game/player/fps_controller.h"
#include "game/world/doors.h"

namespace moat {

namespace {

bool oldPerson(const GameObject& o) { return o.compareTag("brimla") || o.compareTag("granpa"); }
bool player(const GameObject& o) { return o.compareTag("Player"); }

template <class T>
T* on(const Ref<GameObject>& o) {
    // Null stands for an unset object as well as a missing component, so callers need only one
    // test.
    GameObject* g = o.get();
    return g ? g->getComponent<T>() : nullptr;
}

void play(const Ref<GameObject>& o, std::string_view clip) {
    if (GameObject* g = o.get()) playDoorClip(*g, clip);
}

bool clipPlaying(const Ref<GameObject>& o, std::string_view clip) {
    GameObject* g = o.get();
    Animation* a = g ? doorAnimation(*g) : nullptr;
    return a && a->isPlaying(clip);
}

void show(const Ref<GameObject>& o, bool on) {
    if (GameObject* g = o.get()) g->setActive(on);
}

void setTag(const Ref<GameObject>& o, const char* tag) {
    if (GameObject* g = o.get()) g->setTag(tag);
}

void traceTrigger(Engine& e, const char* what, const Ref<GameObject>& door) {
    e.trace().emit(TraceCat::Game, [&] {
        GameObject* d = door.get();
        return TraceData().field("event", what).field("door", d ? d->name() : std::string("-"));
    });
}

// Her AI or his: the flags the hiding places write are the same on both.
void tellHiding(const Ref<GameObject>& enemy, bool hiding) {
    if (auto* ai = on<EnemyAIBrimla>(enemy)) ai->playerHiding = hiding;
    if (auto* ai = on<EnemyAIGrandpa>(enemy)) ai->playerHiding = hiding;
}

}  // namespace

// ---- Doors closed behind the enemies ------------------------------------------------------------

void openDoorTrigger::onTriggerExit(Collider& other) {
    if (!oldPerson(other.gameObject())) return;
    GameObject* d = door.get();
    // A door already shut or locked is skipped, or it would be seen swinging shut a second time.
    if (!d || d->compareTag(doortag::kInnerClosed) || d->compareTag(doortag::kInnerLocked)) return;
    // A door still swinging ("Untagged") is left to finish: closing it now would shut it on whoever
    // it is opening for.
    if (d->compareTag(doortag::kUntagged)) return;
    playDoorClip(*d, doorclip::kHouseClose);
    traceTrigger(engine(), "doorClosedBehind", door);
}

void closeSecDoor::onTriggerEnter(Collider& other) {
    if (player(other.gameObject())) show(landarTrigger, false);
}

void closeSecDoor::onTriggerExit(Collider& other) {
    if (!oldPerson(other.gameObject())) return;
    GameObject* d = securityDoor.get();
    // Narrower than openDoorTrigger: only this one tag counts as open here, so a door in any other
    // state is left as it is.
    if (!d || !d->compareTag(doortag::kInnerOpenCap)) return;
    playDoorClip(*d, doorclip::kHouseClose);
    traceTrigger(engine(), "doorClosedBehind", securityDoor);
}

// ---- Doors opened for the enemies ---------------------------------------------------------------

void openSopdoorTrigger::onTriggerEnter(Collider& other) {
    const GameObject& o = other.gameObject();
    // The door's tag is neither read nor changed here, unlike at the house doors.
    if (!(o.compareTag("bob") || o.compareTag("buck") || oldPerson(o))) return;
    play(door, "soprumsDoorOpen");
    traceTrigger(engine(), "doorOpenedFor", door);
}

void playerTeddyDoorOpen::onTriggerEnter(Collider& other) {
    const GameObject& o = other.gameObject();
    bool passes = o.compareTag("brimla");
    if (o.compareTag("granpa")) {
        // He passes only while her AI says the player has the teddy. If she is unset or has no
        // such AI, the door stays shut for him.
        auto* her = on<EnemyAIBrimla>(brimla);
        passes = her && her->playerHaveTeddy;
    }
    GameObject* d = door.get();
    if (!passes || !d) return;
    // A locked door opens for them just as a closed one does.
    if (d->compareTag(doortag::kInnerLocked) || d->compareTag(doortag::kInnerClosed)) {
        playDoorClip(*d, doorclip::kHouseOpen);
        // Tagged open as the clip starts, so a second arrival during the swing fails the test
        // above and does not restart it.
        d->setTag(doortag::kInnerOpen);
        traceTrigger(engine(), "doorOpenedFor", door);
    }
}

// ---- Hiding places --------------------------------------------------------------------------------

void gardeTrigger::onTriggerStay(Collider& other) {
    if (!player(other.gameObject())) return;
    // Written again for as long as the player stays inside, so the flag comes back if other code
    // clears it meanwhile.
    tellHiding(brimla, true);
    tellHiding(granpa, true);
}

void gardeTrigger::onTriggerExit(Collider& other) {
    if (!player(other.gameObject())) return;
    tellHiding(brimla, false);
    tellHiding(granpa, false);
}

void closePrisonDoorSimple::onTriggerEnter(Collider& other) {
    // Set once on entry, and only through the brimla reference; granpa is not told, unlike in
    // gardeTrigger.
    if (player(other.gameObject())) tellHiding(brimla, true);
}

void closePrisonDoorSimple::onTriggerExit(Collider& other) {
    if (player(other.gameObject())) tellHiding(brimla, false);
}

// ---- The shelf ------------------------------------------------------------------------------------

namespace {
// A door without OpenCloseDoors counts as not open, so the shelf can still lock it.
bool doorOpen(const Ref<GameObject>& door) {
    auto* d = on<OpenCloseDoors>(door);
    return d && d->DoorOpen;
}
}  // namespace

bool HyllaBlockDoor::isShelf(const GameObject& o) const {
    // An assigned shelf is matched by identity; the name decides only when none is assigned.
    return hylla ? &o == hylla.get() : o.name() == "Hylla";
}

void HyllaBlockDoor::lockWhileBlocked() {
    GameObject* d = door.get();
    // A door in motion is left to its own script: it takes its tag when it stops.
    if (!d || doorOpen(door) || d->compareTag(doortag::kUntagged)) return;
    d->setTag(doortag::kInnerLocked);
}

void HyllaBlockDoor::fixedUpdate() {
    // Repeated at each physics step, because the door may be open or swinging when the shelf
    // arrives. It is then locked as soon as it has shut and taken its tag, and stays locked if
    // other code changes the tag.
    if (blocking) lockWhileBlocked();
}

void HyllaBlockDoor::onTriggerEnter(Collider& other) {
    if (isShelf(other.gameObject())) blocking = true;
}

void HyllaBlockDoor::onTriggerStay(Collider& other) {
    if (isShelf(other.gameObject())) lockWhileBlocked();
}

void HyllaBlockDoor::onTriggerExit(Collider& other) {
    if (!isShelf(other.gameObject())) return;
    // With this still set, the next fixedUpdate() would lock the door again.
    blocking = false;
    // Only a shut door at rest becomes closed, and so usable again. The null test is needed
    // because doorOpen() also returns false for an unset door.
    if (!doorOpen(door) && door && !door->compareTag(doortag::kUntagged)) setTag(door, doortag::kInnerClosed);
    GameObject* shelf = hylla ? hylla.get() : &other.gameObject();
    // A kinematic body no longer gives way to forces or contacts, so the shelf cannot be pushed
    // back in front of the door.
    if (auto* rb = shelf->getComponent<Rigidbody>()) rb->setIsKinematic(true);
    // It no longer blocks anything: it stays where it was pushed, and silent.
    if (auto* m = shelf->getComponent<moveHylla>()) m->hyllaNotBlocking = true;
    traceTrigger(engine(), "hyllaFreed", door);
}

void moveHylla::update() {
    if (noMoreFlytta) return;
    // Has to come before the kinematic test below: the volume's exit handler has already made the
    // shelf kinematic, so past that test the sound would never be switched off. noMoreFlytta makes
    // this a one-time step.
    if (hyllaNotBlocking) {
        noMoreFlytta = true;
        if (auto* rb = getComponent<Rigidbody>()) rb->setIsKinematic(true);
        show(hyllaSound, false);
        hyllaMoves = false;
        return;
    }
    auto* rb = getComponent<Rigidbody>();
    if (!rb || rb->isKinematic()) return;
    const float speed = glm::length(rb->velocity());
    // Starting and stopping have separate thresholds. A speed between them changes nothing, so a
    // shelf pushed unevenly does not switch its sound on and off.
    if (speed > kStartsMoving && !hyllaMoves) {
        hyllaMoves = true;
        show(hyllaSound, true);
    } else if (speed < kStops && hyllaMoves) {
        hyllaMoves = false;
        show(hyllaSound, false);
    }
}

// ---- The trap door --------------------------------------------------------------------------------

void FallluckaTrigger::onTriggerStay(Collider& other) {
    // Tested while the player stays, not only on entry: someone still standing here when backUp()
    // clears falluckaInActive makes the door drop again. Disarming prevents new drops, but a
    // backUp() already waiting still raises the door.
    if (!player(other.gameObject()) || falluckaDisarmed || falluckaInActive) return;
    falluckaInActive = true;
    play(fallLucka, "FalluckaNer");
    if (AudioSource* src = audioSource.get(); src && open) src->playOneShot(open, 1);
    traceTrigger(engine(), "trapDoorDrops", fallLucka);
    startSequence(backUp(), "FallluckaTrigger.backUp");
}

Sequence FallluckaTrigger::backUp() {
    co_await wait(kBackUpAfter);
    play(fallLucka, "FalluckaUpp");
    if (AudioSource* src = audioSource.get(); src && close) src->playOneShot(close, 1);
    // Ready to drop again once the rising clip has been started, without waiting for it to end.
    falluckaInActive = false;
}

// ---- The secret door ------------------------------------------------------------------------------

void openSecretDoorTrigger::onTriggerEnter(Collider& other) {
    if (!player(other.gameObject())) return;
    play(door, "SecretDoorOpen");
    show(doorljud, true);
    traceTrigger(engine(), "secretDoorOpens", door);
    // Comes last, so the clip, the sound and the trace are done before anything is destroyed.
    if (GameObject* t = doorTrigger.get()) scene().destroy(t);
}

// ---- The two-door wardrobe ------------------------------------------------------------------------

namespace {

void freePlayer(const Ref<GameObject>& player) {
    if (auto* fps = on<FPSControllerNEW>(player)) {
        // Ends the slow pace set on entering the wardrobe. These are fixed speeds, 6 sideways and
        // 8 forward, not the values the player had before.
        fps->sidestepSpeed = 6;
        fps->forwardSpeed = 8;
    }
}

void followerSeesHiding(const Ref<GameObject>& nos, bool hiding) {
    if (auto* f = on<AIfollow>(nos)) f->playerHiding = hiding;
}

void leavesOpen(const Ref<GameObject>& doorV, const Ref<GameObject>& doorH, const Ref<GameObject>& button,
                const Ref<GameObject>& player) {
    // Shared by both leaves, so the result is the same whichever one is opened first.
    setTag(doorV, doortag::kUntagged);
    setTag(doorH, doortag::kUntagged);
    freePlayer(player);
    show(button, false);
}

}  // namespace

void triggerCloseGarderobdoor::onTriggerEnter(Collider& other) {
    // The qualifier is needed because the member `player` hides the helper function of that name.
    if (!moat::player(other.gameObject())) return;
    playerInLocker = true;
    show(doorButton, true);
    play(doorV, wardrobe::kVClose);
    play(doorH, wardrobe::kHClose);
    // Arms the leaves: their update() ignores an opening clip until doorsClosed is set.
    if (auto* v = on<IfgarderobDoorOpens>(doorV)) v->doorsClosed = true;
    if (auto* h = on<IfHgarderobDoorOpens>(doorH)) h->doorsClosed = true;
    if (auto* fps = on<FPSControllerNEW>(player)) {
        fps->sidestepSpeed = kInsideSpeed;
        fps->forwardSpeed = kInsideSpeed;
    }
    followerSeesHiding(nos, true);
    // The leaves carry these tags while shut and go back to untagged when they open or the day
    // ends.
    setTag(doorV, "garderobDoorV");
    setTag(doorH, "garderobDoorH");
    if (gardeDoorsClose) audio().playClipAtPoint(gardeDoorsClose, transform().position());
    traceTrigger(engine(), "wardrobeShut", doorV);
}

void triggerCloseGarderobdoor::dayEnds() {
    auto* v = on<IfgarderobDoorOpens>(doorV);
    auto* h = on<IfHgarderobDoorOpens>(doorH);
    // Read before the flags are cleared below. One shut leaf is enough, and a missing leaf counts
    // as open.
    const bool shut = (v && v->doorsClosed) || (h && h->doorsClosed);
    playerInLocker = false;
    followerSeesHiding(nos, false);
    // With the wardrobe already open, only the player's hidden state needed clearing.
    if (!shut) return;
    // Nobody inside any more: the leaves only swing open, and nothing of the player's is touched.
    if (v) v->doorsClosed = false;
    // Both flags must be down before the leaves next update. Otherwise they would take the opening
    // clips below for the player coming out, and leavesOpen() would change the player's speeds.
    if (h) h->doorsClosed = false;
    play(doorV, wardrobe::kVOpen);
    play(doorH, wardrobe::kHOpen);
    setTag(doorV, doortag::kUntagged);
    setTag(doorH, doortag::kUntagged);
    show(doorButton, false);
    traceTrigger(engine(), "wardrobeEmptied", doorV);
}

void IfgarderobDoorOpens::update() {
    // Polls for the clip, so it does not matter what started it. doorsClosed limits the reaction
    // to the first update that sees it, though the clip plays on for longer.
    if (!doorsClosed || !clipPlaying(Ref<GameObject>(&gameObject()), wardrobe::kVOpen)) return;
    play(gardeDoorH, wardrobe::kHOpen);
    doorsClosed = false;
    // Clears the other leaf's flag too; its clip was just started, and its own update() would
    // otherwise repeat the whole release.
    if (auto* h = on<IfHgarderobDoorOpens>(gardeDoorH)) h->doorsClosed = false;
    leavesOpen(doorV, doorH, doorButton, player);
    followerSeesHiding(nos, false);
    if (gardeDoorsOpen) audio().playClipAtPoint(gardeDoorsOpen, transform().position());
    traceTrigger(engine(), "wardrobeOpened", doorV);
}

void IfHgarderobDoorOpens::update() {
    // The mirror of the V leaf's update(), for when the H leaf is the one opened first.
    if (!doorsClosed || !clipPlaying(Ref<GameObject>(&gameObject()), wardrobe::kHOpen)) return;
    play(gardeDoorV, wardrobe::kVOpen);
    doorsClosed = false;
    // Keeps the V leaf from answering its own opening clip, so the release runs once.
    if (auto* v = on<IfgarderobDoorOpens>(gardeDoorV)) v->doorsClosed = false;
    leavesOpen(doorV, doorH, doorButton, player);
    followerSeesHiding(nos, false);
    traceTrigger(engine(), "wardrobeOpened", doorH);
}

}  // namespace moat

/*
 * Runs the great spider as a set of flags. The volume classes in the second half look up the
 * spider through their Ref and set or clear flags such as huntPlayer, spiderBackoff and
 * spiderStartEat; spiderControll::update() reads them each frame to move it, run its timers and
 * show or hide its colliders. A bite goes from spiderHitPlayer through attack() to playerDead(),
 * whose sequence later puts the spider back at its start. spiderInNest decides what a falling
 * hatch does. The small spiders at the end share none of these flags: they steer by short rays and
 * random headings in fixedUpdate().
 */
#include "game/enemies/spider.h"

#include "engine/anim/animator.h"
#include "engine/core/random.h"
#include "engine/audio/audio.h"
#include "engine/physics/colliders.h"
#include "engine/physics/physics.h"
#include "engine/scene/gameobject.h"
#include "engine/time/time.h"
#include "engine/trace/trace.h"
#include "game/enemies/creature_util.h"
#include "game/enemies/enemy_ai_brimla.h"
#include "game/player/player_crawl.h"
#include "game/run/player_caught.h"

namespace moat {

using creature::componentOn;
using creature::show;

namespace {

spiderControll* spiderOf(const Ref<GameObject>& o) { return componentOn<spiderControll>(o); }

void traceEvent(Trace& t, const char* event) {
    t.emit(TraceCat::Game, [event] { return TraceData().field("event", event); });
}

// The player leaving the hunting area (or stepping out beyond the arch): the spider backs off,
// unless it has bitten him or never left its nest.
void playerLeft(spiderControll& s, const Ref<GameObject>& backoffPoint) {
    // After a bite spiderToStartPos() takes the spider back, and a spider still in its nest has
    // nowhere to back off from, so neither may start the retreat.
    if (s.SpiderBitePlayer || s.spiderInNest) return;
    s.huntPlayer = false;
    s.spiderResetNow = true;
    show(backoffPoint, true);
}

}  // namespace

// Movement goes to the parent object when there is one, so the whole spider moves with it;
// otherwise this object moves by itself.
Transform& spiderControll::mover() {
    if (GameObject* p = spiderParent.get()) return p->transform();
    return transform();
}

void spiderControll::setAnim(const char* s) {
    if (auto* a = componentOn<Animator>(spider2AnimHolder)) a->crossFade(s, 0.15f);
}

void spiderControll::start() { setAnim("idle"); }

void spiderControll::running() {
    if (!spiderDead) setAnim("Walk");
}

void spiderControll::idle() {
    if (!spiderDead) setAnim("idle");
}

void spiderControll::attack() {
    if (spiderDead) return;
    setAnim("attack");
    playerDead();
}

// Turns toward the goal, then steps along its own forward direction, so a slow turn makes it run
// in a curve. At speed 4 and a 0.02 s frame the step is 0.08 units. With a null goal it runs
// straight on along its present heading.
void spiderControll::moveToward(GameObject* goal, float speed, float dt, bool slerpTurn) {
    Transform& t = mover();
    if (goal) {
        if (slerpTurn) creature::slerpToward(t, goal->transform().position(), dt * damping);
        else creature::faceAt(t, goal->transform().position());
    }
    t.setPosition(t.position() + t.forward() * (speed * dt));
}

// The blocks run in order and later ones see what earlier ones set. A flag raised by the timers at
// the bottom, such as spiderRunToNest, therefore moves the spider from the next frame on.
void spiderControll::update() {
    const float dt = time().deltaTime();
    if (!spiderDead) {
        // 2. Hunting: straight at the player.
        if (huntPlayer && !playerCaught) {
            // Once it hunts it counts as out, so a hatch falling now shuts it out instead of
            // locking it in.
            spiderInNest = false;
            moveToward(PlayerPos.get(), spiderSpeed, dt, true);
            // Hunting swaps the two colliders: the player one on, the food one off. The food and
            // retreat steps below swap them back.
            show(foodCollider, false);
            show(playerCollider, true);
            running();
            // The flag lets the cry and the trace event out once. It is cleared when the spider is
            // put back at its start or the old woman catches the player, so the next hunt sounds
            // again.
            if (!soundSeePlayed) {
                soundSeePlayed = true;
                traceEvent(trace(), "spiderHunts");
                if (auto* v = componentOn<spiderSoundEffects>(soundEffectHolder)) v->spiderSeePlayer();
            }
        }
        // 3. To the plate.
        if (foodTime) {
            spiderInNest = false;
            moveToward(FoodPlate.get(), kFoodRunSpeed, dt, false);
            show(foodCollider, true);
            show(playerCollider, false);
            running();
        }
        // 4. Backing off, and 5. going home.
        for (auto [on, goal] : {std::pair{spiderResetNow, &spiderNotHuntPosition}, std::pair{spiderRunToNest, &spiderNestPosition}}) {
            // A hunt or a meal holds up both retreats without clearing their flags, so the spider
            // goes on with them once huntPlayer and spiderStartEat are false.
            if (!on || spiderStartEat || huntPlayer) continue;
            moveToward(goal->get(), spiderSpeed, dt, true);
            show(foodCollider, true);
            show(playerCollider, false);
            running();
        }
    } else {
        // 6. Removed a while after its death.
        spiderDeadTimer -= dt;
        if (spiderDeadTimer <= 0) {
            show(inactivateSpider, false);
            show(inactivateSpiderTrigger, false);
        }
    }
    // 7. Eating.
    if (spiderStartEat) {
        // Eating lasts kEatTime, 10 s, and the timer is zeroed so the next meal gets its full
        // time. Only then does the meat vanish and the way home begin.
        spiderEatTimer += dt;
        if (spiderEatTimer >= kEatTime) {
            spiderStartEat = false;
            spiderEatTimer = 0;
            show(spiderTrigger2, true);
            show(meatOnPlate, false);
            spiderRunToNest = true;
        }
    }
    // 8. Backed off: it waits, then goes home.
    if (spiderBackoff) {
        beforeBackToNestTimer += dt;
        if (beforeBackToNestTimer >= kBackoffWait) {
            beforeBackToNestTimer = 0;
            spiderRunToNest = true;
            spiderBackoff = false;
        }
    }
}

// The bite itself. SpiderBitePlayer is raised at once and bars a second bite; it also makes the
// volumes ignore the player until the spider is reset. The two player-side flags set here tell the
// old woman's AI and the player's own component that he is taken.
void spiderControll::playerDead() {
    if (spiderDead || SpiderBitePlayer) return;
    show(foodCollider, false);
    SpiderBitePlayer = true;
    if (auto* ai = componentOn<EnemyAIBrimla>(Brimla)) ai->playerGetCaught = true;
    // Must be off, or update() would go on chasing him and replace the attack animation with the
    // walk.
    huntPlayer = false;
    setAnim("attack");
    if (auto* crawl = componentOn<playerCrawl>(playerHukaKnapp)) crawl->standUp();
    show(playerHukaKnappParent, false);
    if (!soundAttackPlayed) {
        soundAttackPlayed = true;
        if (auto* v = componentOn<spiderSoundEffects>(soundEffectHolder)) v->spiderAttackPlayer();
    }
    traceEvent(trace(), "spiderBites");
    // Its bite is deadly: the day is lost, as to any other taker.
    if (auto* pc = componentOn<moat::playerCaught>(player)) pc->playerIsShot = true;
    startSequence(spiderToStartPos(), "spiderControll.spiderToStartPos");
}

// Runs beside update() after a bite: 1 s later the spider is placed at spiderPlayerPosition, 7 s
// after that at its start. SpiderBitePlayer thus stays set for about 8 s before a new hunt can be
// triggered.
Sequence spiderControll::spiderToStartPos() {
    if (spiderDead) co_return;
    co_await wait(1);
    placeAt(spiderParent.get() ? spiderParent.get() : &gameObject(), spiderPlayerPosition.get());
    co_await wait(7);
    placeAt(spiderParent.get() ? spiderParent.get() : &gameObject(), spiderStartPosition.get());
    spiderInNest = true;
    SpiderBitePlayer = false;
    // Both voice latches reopen here, so the next sighting and the next bite are heard.
    soundSeePlayed = soundAttackPlayed = false;
    show(spiderTrigger2, false);
    show(inactivateSpiderTrigger, true);
    idle();
}

// The old woman got him first. playerCaught blocks the hunting step in update() even if huntPlayer
// is still set, until brimlaCaughtPlayerReset() clears it.
void spiderControll::brimlaCaughtPlayer() {
    if (spiderDead) return;
    playerCaught = true;
    idle();
    spiderInNest = true;
    SpiderBitePlayer = false;
    soundSeePlayed = soundAttackPlayed = false;
    show(spiderTrigger2, false);
    show(inactivateSpiderTrigger, true);
}

// The sequences are stopped before the spider is placed: a bite's spiderToStartPos() still waiting
// would move it again in the new day.
void spiderControll::brimlaCaughtPlayerReset() {
    // A new day: home in the nest and still, whatever it was doing when the day ended (a spider left
    // hunting would run on toward wherever the player wakes).
    stopAllSequences();
    placeAt(spiderParent.get() ? spiderParent.get() : &gameObject(), spiderStartPosition.get());
    playerCaught = false;
    huntPlayer = false;
    // Every errand and both of its timers go back to zero, so a half-eaten meal or a half-served
    // wait doesn't carry over.
    foodTime = spiderStartEat = spiderResetNow = spiderRunToNest = spiderBackoff = false;
    spiderEatTimer = beforeBackToNestTimer = 0;
    if (!spiderDead) {
        spiderInNest = true;
        SpiderBitePlayer = false;
        soundSeePlayed = soundAttackPlayed = false;
    }
    idle();
}

// spiderDead is raised first because running(), idle() and attack() check it, so none of them can
// replace the "die" animation. From then on update() skips all movement and counts down the 8 s to
// removal.
void spiderControll::spiderIsDead() {
    spiderDead = true;
    if (auto* a = componentOn<Animator>(spider2AnimHolder)) a->crossFade("die", 0.1f);
    SpiderBitePlayer = false;
    soundSeePlayed = soundAttackPlayed = false;
    show(foodCollider, false);
    show(playerCollider, false);
    show(spiderTrigger2, false);
    show(leavetrigger, false);
    if (auto* v = componentOn<spiderSoundEffects>(soundEffectHolder)) v->spiderDie();
}

// Several flags can be set at once, so the order of the tests is the ranking. A spider that bites
// while spiderRunToNest is still set reports "bitten", not "goingHome".
const char* spiderControll::state() const {
    if (spiderDead) return "dead";
    if (SpiderBitePlayer) return "bitten";
    if (spiderStartEat) return "eating";
    if (huntPlayer) return "hunting";
    if (foodTime) return "toFood";
    if (spiderResetNow) return "backingOff";
    if (spiderBackoff) return "waiting";
    if (spiderRunToNest) return "goingHome";
    return spiderInNest ? "inNest" : "out";
}

// ---- Its voice ------------------------------------------------------------------------------------

void spiderSoundEffects::at(const AudioClipPtr& clip) {
    if (clip) audio().playClipAtPoint(clip, transform().position());
}
void spiderSoundEffects::spiderSeePlayer() { at(spiderSee); }
void spiderSoundEffects::spiderAttackPlayer() { at(SpiderAttack); }
void spiderSoundEffects::spiderDie() { at(SpiderDie); }

// ---- The volumes ----------------------------------------------------------------------------------

void spiderHuntPlayer::onTriggerEnter(Collider& other) {
    spiderControll* s = spiderOf(Spider);
    if (!s || !other.gameObject().compareTag("Player") || s->SpiderBitePlayer) return;
    // Only swaps the volumes; huntPlayer is left to spiderTrigger.
    show(largeTrigger, true);
    show(startTrigger, false);
}

void spiderTrigger::onTriggerEnter(Collider& other) {
    spiderControll* s = spiderOf(Spider);
    if (!s || !other.gameObject().compareTag("Player") || s->SpiderBitePlayer) return;
    s->huntPlayer = true;
}

void spiderTrigger::onTriggerExit(Collider& other) {
    spiderControll* s = spiderOf(Spider);
    if (s && other.gameObject().compareTag("Player")) playerLeft(*s, spiderbackOfPoint);
}

void playerLeaveSpider::onTriggerEnter(Collider& other) {
    spiderControll* s = spiderOf(Spider);
    if (s && other.gameObject().compareTag("Player")) playerLeft(*s, spiderbackOfPoint);
}

// Reacts to the spider, not the player. It ends the run and starts the wait in update(), then
// switches itself off; playerLeft() shows the back-off point again for the next retreat.
void SpiderBackoff::onTriggerEnter(Collider& other) {
    spiderControll* s = spiderOf(Spider);
    if (!s || !other.gameObject().compareTag("Spider")) return;
    s->spiderResetNow = false;
    s->spiderBackoff = true;
    s->foodTime = false;
    s->idle();
    gameObject().setActive(false);
}

// Arrival home ends the errand and sets the volumes for the next visit: the first trigger on, the
// second and the back-off point off.
void resetSpider::onTriggerEnter(Collider& other) {
    spiderControll* s = spiderOf(Spider);
    if (!s || !other.gameObject().compareTag("Spider")) return;
    s->spiderInNest = true;
    s->spiderRunToNest = false;
    s->foodTime = false;
    s->idle();
    show(SpiderTrigger1, true);
    show(SpiderTrigger2, false);
    show(spiderbackOfPoint, false);
}

// spiderStartEat starts the 10 s meal in update() and keeps the spider from walking off to its
// back-off point or nest meanwhile.
void spiderFoodTrigger::onTriggerEnter(Collider& other) {
    spiderControll* s = spiderOf(Spider);
    if (!s || !other.gameObject().compareTag("Spider")) return;
    s->foodTime = false;
    s->idle();
    s->spiderStartEat = true;
}

void spiderHitPlayer::onTriggerEnter(Collider& other) {
    spiderControll* s = spiderOf(Spider);
    if (s && other.gameObject().compareTag("Player") && !s->SpiderBitePlayer) s->attack();
}

void shootSpiderButton::onTriggerEnter(Collider& other) {
    if (!buttonShot && other.gameObject().compareTag("arrow")) close(true);
}

void shootSpiderButton::closeSpiderlucka() {
    if (!buttonShot) close(false);
}

// Has three outcomes, chosen by where the spider is. drop() runs only in two of them: during a
// bite nothing happens and buttonShot stays false, so a later hit can still drop the hatch.
void shootSpiderButton::close(bool) {
    spiderControll* s = spiderOf(spider);
    auto drop = [&] {
        buttonShot = true;
        if (auto* a = componentOn<Animation>(luckaAnim)) a->play("SpiderLuckaClose");
        if (auto* src = componentOn<AudioSource>(luckaFaller)) src->play();
    };
    // A spider that can't be found is treated like one in its nest.
    if (!s || s->spiderInNest) {
        // Shut away for good.
        drop();
        show(spider, false);
        for (const Ref<GameObject>* o : {&spiderTrigger1, &spiderTrigger2, &leaveTrigger, &foodPos, &spiderNestpos, &shootbutton})
            show(*o, false);
        traceEvent(trace(), "spiderShutAway");
        return;
    }
    if (s->SpiderBitePlayer) return;
    // Out of the nest: the hatch shuts it out; its home is now in front of the hatch, and it hunts.
    drop();
    // These are local positions, so the constants count from each point's parent, not from the
    // world origin.
    if (GameObject* n = spiderNestpos.get()) n->transform().setLocalPosition(kNestInFront);
    if (GameObject* p = spiderStartpos.get()) p->transform().setLocalPosition(kStartInFront);
    // The hunt is started directly here, since the volumes that would normally start it are hidden
    // just below.
    s->huntPlayer = true;
    s->foodTime = false;
    for (const Ref<GameObject>* o : {&spiderTrigger1, &spiderTrigger2, &leaveTrigger}) show(*o, false);
    traceEvent(trace(), "spiderShutOut");
}

// ---- The small spiders ----------------------------------------------------------------------------

void spiderControl::setYaw(float degrees) { transform().setRotation(euler(0, degrees, 0)); }

void spiderControl::setAnim(const char* s) {
    if (auto* a = componentOn<Animator>(spider2AnimHolder)) a->crossFade(s, 0.1f);
}

void spiderControl::start() {
    m_rng = creature::ownStream(*this);
    setAnim("run");
    show(sound, true);
    setYaw(static_cast<float>(m_rng.range(5, 89)));
    walkStop = static_cast<float>(m_rng.range(2, 14));
}

// Looks 0.2 units ahead of the given ray object. A ray object that isn't set counts as no wall.
bool spiderControl::wallAhead(const Ref<GameObject>& from) {
    GameObject* o = from.get();
    if (!o) return false;
    RaycastHit hit;
    return physics().raycastPast(transform(), o->transform().position(), o->transform().forward(), hit, 0.2f);
}

// One physics step: move, serve the wait at a wall, cast the rays, then run on or stand. The wait
// is settled before the rays are cast, so a spider let go while a ray still hits is stopped again
// in the same step.
void spiderControl::fixedUpdate() {
    const float dt = time().deltaTime();
    transform().setPosition(transform().position() + transform().forward() * (speed * dt));
    if (seWall) {
        timer += dt;
        SeWalltimer += dt;
        // SeWalltimer is cleared only by safeJump(), so it adds up over several stops: four waits
        // of 5 s bring it to 20.
        if (SeWalltimer > 20) safeJump();
    }
    if (timer > waitTime) {
        timer = 0;
        seWall = false;
        // rotateDegrees holds a whole number, so times 90 it always gives a quarter-turn heading:
        // 30 becomes 2700 degrees, which is 180; 5 becomes 450, which is 90.
        setYaw(rotateDegrees * 90);
        speed = 3;
        setAnim("run");
        show(sound, true);
    }
    // One hit is enough. While a ray keeps hitting, rotating() draws a new heading and waitTime
    // each step, but timer runs on, so the wait isn't started over.
    for (const Ref<GameObject>* ray : {&checkWallsForward, &checkWallsRight, &checkWallsLeft}) {
        if (!wallAhead(*ray)) continue;
        seWall = true;
        speed = 0;
        setAnim("idle");
        show(sound, false);
        Walktimer = 0;
        rotating();
        break;
    }
    if (seWall) {
        setAnim("idle");
    } else {
        setAnim("run");
        show(sound, true);
        // It runs a while, then takes a new heading.
        Walktimer += dt;
        if (Walktimer > walkStop) {
            Walktimer = 0;
            const float yaw = static_cast<float>(m_rng.range(5, 89));
            setYaw(yaw);
            waitTime = static_cast<float>(m_rng.range(2, 7));
            rotateDegrees = yaw;
        }
    }
}

void spiderControl::rotating() {
    const float yaw = static_cast<float>(m_rng.range(5, 89));
    setYaw(yaw);
    waitTime = static_cast<float>(m_rng.range(2, 7));
    rotateDegrees = yaw;
    walkStop = static_cast<float>(m_rng.range(2, 14));
}

// Adds to the velocity it has: 5 up and 10 along the fixed vec3::forward, whatever way the spider
// faces. Without a body it only turns and runs again.
void spiderControl::safeJump() {
    if (Rigidbody* b = rb.get()) b->setVelocity(b->velocity() + Vec3(0, 5, 0) + vec3::forward * 10.0f);
    SeWalltimer = 0;
    setYaw(rotateDegrees * 90);
    speed = 3;
    seWall = false;
    setAnim("run");
    show(sound, true);
    show(sound2, true);
}

void spiderControl::onTriggerEnter(Collider& other) {
    const GameObject& o = other.gameObject();
    if (o.compareTag("Player")) {
        // Flees on a quarter-turn heading made from the last one drawn.
        setYaw(rotateDegrees * 90);
        speed = 3;
        setAnim("run");
    } else if (o.compareTag("golv") || o.compareTag("balkong")) {
        // setYaw() builds the rotation from yaw alone, so setting the present yaw again removes
        // any pitch and roll and stands the spider upright.
        setYaw(transform().eulerAngles().y);
    } else if (o.compareTag("resetfloor") || o.compareTag("objectresetfloor")) {
        if (GameObject* p = objectResetPos.get()) transform().setPosition(p->transform().position());
    }
}

void spiderControl::onTriggerExit(Collider& other) {
    const GameObject& o = other.gameObject();
    if (o.compareTag("golv") || o.compareTag("balkong") || o.compareTag("concrete")) setYaw(transform().eulerAngles().y);
}

void spiderRay::fixedUpdate() {
    GameObject* from = checkWalls.get();
    if (!from) return;
    RaycastHit hit;
    // The tag is read only after a hit, when the hit object is filled in. Anything nearer than the
    // wall hides it, since only the object hit is tested.
    seWall = physics().raycast(from->transform().position(), from->transform().forward(), hit, 0.7f) &&
             hit.gameObject->compareTag("walls");
}

}  // namespace moat

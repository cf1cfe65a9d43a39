/*
 * Drives a creature that patrols the Nav points, chases the player, opens doors in its way and
 * strikes him; its voice, some trigger volumes and a few timed head effects are here too.
 * AIfollow::update runs its steps in a fixed order and hands work that has to wait to sequences.
 * seePlayer says whether a chase is on, target is where the agent walks, and stopFollow marks the
 * rounds. A lost chase goes through stopfollowPlayer and randomNavAfterAttack back to a patrol
 * point, while a blow that lands sets playerIsShot on playerCaught.
 */
#include "game/enemies/follower.h"

#include <cmath>
#include <string>

#include "engine/anim/animation.h"
#include "engine/core/random.h"
#include "engine/audio/audio.h"
#include "engine/nav/nav_agent.h"
#include "engine/physics/colliders.h"
#include "engine/physics/physics.h"
#include "engine/scene/gameobject.h"
#include "engine/time/time.h"
#include "engine/trace/trace.h"
#include "engine/ui/graphic.h"
#include "game/enemies/creature_util.h"
#include "game/run/player_caught.h"

namespace moat {

using creature::componentOn;
using creature::show;

namespace {

void traceEvent(Trace& t, const char* event, const std::string& who) {
    t.emit(TraceCat::Game, [&] { return TraceData().field("event", event).field("who", who); });
}

// The object of a collider hit, or the nearest parent of it that plays clips (a door leaf's pivot).
Animation* clipsOf(GameObject* o) {
    // Starts at the object itself and climbs, so the nearest clips win. A null object skips the
    // loop and gives null, which openDoor takes as nothing to play.
    for (Transform* t = o ? &o->transform() : nullptr; t; t = t->parent())
        if (auto* a = t->gameObject().getComponent<Animation>()) return a;
    return nullptr;
}

}  // namespace

// ---- Its pieces ------------------------------------------------------------------------------------

void AIfollow::setSpeed(float v) {
    if (NavMeshAgent* a = navComponent.get()) a->setSpeed(v);
}
void AIfollow::setStopping(float v) {
    if (NavMeshAgent* a = navComponent.get()) a->setStoppingDistance(v);
}
// Judged by the agent's velocity, not by the speed it was given, so right after setSpeed it may
// still count as standing. Without an agent it is false.
bool AIfollow::agentMoving() const {
    const NavMeshAgent* a = navComponent.get();
    return a && magnitude(a->velocity()) > 0.01f;
}
void AIfollow::crossFade(const char* clip) { creature::crossFade(animationHolder, clip); }
void AIfollow::clipSpeed(const char* clip, float s) { creature::setClipSpeed(animationHolder, clip, s); }

// Each call sets the clip and calls play again, so code that runs every frame has to guard it, as
// update does with footstepPlaying.
void AIfollow::startLoop(const AudioClipPtr& clip) {
    if (auto* src = getComponent<AudioSource>()) {
        src->setClip(clip);
        src->setLoop(true);
        src->play();
    }
}
void AIfollow::stopAudio() {
    if (auto* src = getComponent<AudioSource>()) src->stop();
}

// "Walk" at the patrol's pace with the walking steps when it moves, else "idle" and quiet.
void AIfollow::walkLook() {
    if (agentMoving()) {
        crossFade("Walk");
        clipSpeed("Walk", 1.4f);
        startLoop(maniacFootstepsWalk);
    } else {
        crossFade("idle");
        stopAudio();
    }
}

// Two numbers share a point: 1 and 2 give nav1, 3 and 4 give nav2, 37 and 38 give nav19. For 39
// the half rounds up to 20 and the min brings it back to 19, inside the table. Outside 1 to 39 the
// result is null, and callers then keep the old target.
GameObject* AIfollow::patrolPoint(float n) const {
    if (n < 1 || n > 39) return nullptr;
    const int k = std::min(19, static_cast<int>(std::ceil(n / 2)));
    const Ref<GameObject>* pts[] = {&nav1,  &nav2,  &nav3,  &nav4,  &nav5,  &nav6,  &nav7,  &nav8,  &nav9, &nav10,
                                    &nav11, &nav12, &nav13, &nav14, &nav15, &nav16, &nav17, &nav18, &nav19};
    return pts[k - 1]->get();
}

// ---- Start -----------------------------------------------------------------------------------------

void AIfollow::start() {
    m_rng = creature::ownStream(*this);
    // 5. Its agent, the player and its points (found here, so 2. can use them).
    if (!navComponent) navComponent = getComponent<NavMeshAgent>();
    if (!player) player = scene().find("Player");
    Ref<GameObject>* pts[] = {&nav1,  &nav2,  &nav3,  &nav4,  &nav5,  &nav6,  &nav7,  &nav8,  &nav9, &nav10,
                              &nav11, &nav12, &nav13, &nav14, &nav15, &nav16, &nav17, &nav18, &nav19};
    // Points already set are kept; an empty one is looked up by name, Nav1 to Nav19.
    for (int i = 0; i < 19; i++)
        if (!*pts[i]) *pts[i] = scene().find("Nav" + std::to_string(i + 1));
    // 1. Its steps; on its rounds.
    startLoop(maniacFootstepsWalk);
    footstepPlaying = true;
    stopFollow = true;
    // 2. A first point anywhere in the attic.
    number = static_cast<float>(m_rng.range(1, 38));
    if (GameObject* p = patrolPoint(number)) target = p;
    // 3. The twitching head; the walk.
    creature::play(monsterHeadAnim, "ManiacHeadAnim");
    clipSpeed("Walk", 1.4f);
    if (agentMoving()) crossFade("Walk");
    setSpeed(kPatrolSpeed);
    // 4.
    timer = 15;
    // 6.
    StucktimerOnOff = true;
    if (auto* b = componentOn<maniacBreath>(breathSoundHolder)) b->maniacBreathSlow();
}

// Fills the clock itself, so the refill in update for a fresh chase has nothing to add. stopFollow
// is left alone here; step 11 clears it once he is within seeRange.
void AIfollow::startChase() {
    seePlayer = true;
    FollowPlayer = true;
    playerVisibleTimer = kLostAfter;
}

// ---- The frame -------------------------------------------------------------------------------------

void AIfollow::update() {
    const float dt = time().deltaTime();
    NavMeshAgent* agent = navComponent.get();

    // 1. Frozen for good.
    if (monsterIsFreezed && !disableMonster) {
        // This latch makes the block run once. Clip speeds of 0 hold the pose still, and step 3
        // ends update early from then on.
        disableMonster = true;
        setSpeed(0);
        clipSpeed("attack", 0);
        clipSpeed("Walk", 0);
        if (auto* b = componentOn<maniacBreath>(breathSoundHolder)) b->maniafreezed();
    }
    // 2. Hurt: it stands for 2 s.
    if (monsterHurt) {
        // Exactly 2 marks the first frame of a hurt, because the count is put back to 2 when a
        // hurt ends. Counting down first would make this test miss.
        if (!monsterIsFreezed && timerCount2 == 2) {
            crossFade("hurt");
            if (auto* c = componentOn<Collider>(monsterHand)) c->setEnabled(false);
        }
        setSpeed(0);
        timerCount2 -= dt;
        if (timerCount2 < 0) {
            monsterHurt = false;
            if (auto* c = componentOn<Collider>(monsterHand)) c->setEnabled(true);
            timerCount2 = 2;
        }
        // On the frame the pause ends the flag is already down, so update carries on with the
        // steps below.
        if (monsterHurt) return;
    }
    // 3.
    if (monsterIsFreezed) return;

    // A chase started from outside by its flags alone gets its full time: it would otherwise be
    // lost in the first frame, before its eyes have had a look.
    if (seePlayer && !m_wasSeeing) {
        if (playerVisibleTimer <= 0) playerVisibleTimer = kLostAfter;
        traceEvent(trace(), "followerChase", gameObject().name());
    }
    m_wasSeeing = seePlayer;

    // 4.
    if (agent) agent->setUpdateRotation(true);
    GameObject* p = player.get();
    // With no player the distance becomes 1e9, far outside the ranges tested below, so it neither
    // attacks nor follows. A missing target is treated the same way and does not count as a
    // waypoint reached.
    distance = p ? moat::distance(transform().position(), p->transform().position()) : 1e9f;
    GameObject* t = target.get();
    distanceWaypoint = t ? moat::distance(transform().position(), t->transform().position()) : 1e9f;

    // 5. The walking look.
    if (agentMoving()) {
        maniacMoving = true;
        crossFade("Walk");
        if (stopFollow) clipSpeed("Walk", 1.4f);
        if (!footstepPlaying) {
            footstepPlaying = true;
            startLoop(stopFollow ? maniacFootstepsWalk : maniacFootstepsFollow);
        }
    } else {
        maniacMoving = false;
        crossFade("idle");
        if (footstepPlaying) {
            footstepPlaying = false;
            stopAudio();
        }
    }

    // 6. The raised hand while it chases; the clock of a chase.
    if (GameObject* hand = maniacHandSmash.get(); hand && hand->activeSelf() != seePlayer) hand->setActive(seePlayer);
    // The clock stands still during an attack and is refilled by longRay when the ray meets the
    // player. It is refilled on running out as well, so the next chase does not begin with an
    // empty clock.
    if (seePlayer && !attackingPlayer) {
        playerVisibleTimer -= dt;
        if (playerVisibleTimer <= 0) {
            seePlayer = false;
            playerVisibleTimer = kLostAfter;
            traceEvent(trace(), "followerLost", gameObject().name());
        }
    }

    if (!playerHiding) {
        // 7. He is in the open.
        reduseraTimerHiding = false;
        // m_attackRunning keeps update from starting a second swing before the first has reached
        // its strike. Between attackRange and seeRange it follows him; from seeRange on neither
        // branch runs, and only the clock above goes on.
        if (seePlayer && distance < attackRange && !seeLockerDoor) {
            attackingPlayer = true;
            target = player;
            if (!m_attackRunning) startSequence(attackPlayer(), "AIfollow.attackPlayer");
            stopHittingPlayer = false;
        } else if (seePlayer && attackRange < distance && distance < seeRange) {
            attackingPlayer = false;
            followPlayer();
            if (!FollowPlayer) {
                FollowPlayer = true;
                if (auto* src = getComponent<AudioSource>()) src->play();
            }
        }
    } else {
        // 8. He hides: the chase ends soon after, unless it sees him still.
        if (!reduseraTimerHiding && playerVisibleTimer > kLostHiding) {
            playerVisibleTimer = kLostHiding;
            reduseraTimerHiding = true;
        }
        // PlayerVisible is still the answer of an earlier frame here, since longRay runs further
        // down.
        if (seePlayer && PlayerVisible && distance < attackRange) {
            stopHittingPlayer = false;
            attackingPlayer = true;
            if (!m_attackRunning) startSequence(attackPlayer(), "AIfollow.attackPlayer");
        } else if (seePlayer && !PlayerVisible) {
            attackingPlayer = false;
            followPlayer();
            if (ManiacSeeLocker) ManiacOpenLocker = true;
            else stopHittingPlayer = true;
        } else if (!seePlayer && !PlayerVisible) {
            attackingPlayer = false;
            if (seeLockerDoor) stopHittingPlayer = true;
        }
    }

    // 9. The wait at a waypoint.
    if (timerOnOff && !timerStop) timer += dt;
    // randomNav has to run before the reset below: it picks a new point only once timer has
    // reached kWaypointWait, and a reset done first would hide that from it. If the same point is
    // picked again, the wait simply starts over.
    if (distanceWaypoint < kWaypointNear && !attackingPlayer && stopFollow) {
        timerOnOff = true;
        randomNav();
    }
    if (timer >= kWaypointWait) {
        timerOnOff = false;
        timer = 0;
    }

    // 10. Where it walks, and its look as it nears its point.
    if (GameObject* goal = target.get(); goal && agent && agent->enabled()) agent->setDestination(goal->transform().position());
    // waypointStop remembers which side of the 3 unit line was handled last, so walkLook runs once
    // on arrival and once on leaving instead of restarting the steps every frame.
    if (!seePlayer) {
        const bool inside = distanceWaypoint < 3;
        if ((inside && timerOnOff && waypointStop) || (!inside && !timerOnOff && !waypointStop)) {
            walkLook();
            waypointStop = !inside;
        }
    }

    // 11. After him, or giving up.
    if (seePlayer) {
        // setDestination has already run in this frame, so a target changed here guides the agent
        // from the next one.
        target = player;
        if (distance < seeRange) {
            stopFollow = false;
            if (!attackingPlayer) followPlayer();
        }
    } else if (!stopFollow) {
        // Setting stopFollow makes this branch run once per lost chase. target still holds the
        // player, so the speed of 0 is what keeps it from walking on to him during the wait in
        // stopfollowPlayer.
        startSequence(stopfollowPlayer(), "AIfollow.stopfollowPlayer");
        stopFollow = true;
        crossFade("idle");
        stopAudio();
        setSpeed(0);
        FollowPlayer = false;
    }

    // 12. - 13. Its eyes and the doors in its way.
    longRay();
    shortRay(dt);

    // 14. In reach but out of sight: it turns to him.
    if (seePlayer && !PlayerVisible && distance < attackRange) {
        if (GameObject* goal = target.get())
            creature::slerpToward(transform(), goal->transform().position(), dt * RobotRotatespeed);
        setStopping(chaseStoppingDistance());
    }

    // 15. A watchdog for a walker that stands stuck: a new point after 40 s off the chase.
    if (StucktimerOnOff) {
        // Counts during a chase too; only the firing waits for FollowPlayer to go down. After a
        // chase longer than the limit it can therefore fire at once.
        Stucktimer += dt;
        if (Stucktimer > kStuckLimit && !FollowPlayer) {
            Stucktimer = 0;
            startSequence(randomNavAfterAttack(), "AIfollow.randomNavAfterAttack");
        }
    }
}

// Runs only in a chase, so PlayerVisible keeps its last value afterwards. A ray that meets nothing
// also leaves it alone; a hit on something other than the player clears it.
void AIfollow::longRay() {
    GameObject* eye = yellowRay1.get();
    if (!eye || !seePlayer) return;
    RaycastHit hit;
    if (!physics().raycastPast(transform(), eye->transform().position(), eye->transform().forward(), hit,
                               yellowRayLenght, kAllLayers))
        return;
    if (hit.gameObject->compareTag("Player")) {
        PlayerVisible = true;
        DoorClosedVisible = false;
        playerVisibleTimer = kLostAfter;
    } else {
        PlayerVisible = false;
    }
}

void AIfollow::openDoor(GameObject* hit, const char* clip) {
    if (Animation* a = clipsOf(hit)) a->play(clip);
}

void AIfollow::shortRay(float dt) {
    GameObject* chest = yellowRay2.get();
    if (!chest) return;
    RaycastHit hit;
    if (!physics().raycastPast(transform(), chest->transform().position(), chest->transform().forward(), hit, 6.0f))
        return;
    GameObject* o = hit.gameObject;
    const std::string& tag = o->tag();
    const bool leftLeaf = tag == "doorLeftClosed";
    // seeClosedDoorTimer runs down only in frames where the ray meets a closed door, and the leaf
    // opens when it falls below 0; each opening sets it back to 3 s. If the ray leaves the door on
    // its rounds, the rest of the count is kept, while in a chase a hit on something else restores
    // the 3 s.
    if (tag == "doorClosed" || leftLeaf) {
        // Both leaves of the old doors stop it, chasing or not.
        seeClosedDoorTimer -= dt;
        if (!agentMoving()) {
            crossFade("idle");
            stopAudio();
        }
        if (seeClosedDoorTimer < 0) {
            openDoor(o, leftLeaf ? "InnerdoorLeftOpen" : "InnerdoorOpen");
            crossFade("idle");
            stopAudio();
            if (stopFollow) seeClosedDoorTimer = 3;
            else seeClosedDoorTimer = 3;  // a chase would otherwise fling open the next door at once
        }
    } else if (seePlayer && (tag == "garderobDoorV" || tag == "garderobDoorH")) {
        // These doors have their own timer and are opened only in a chase; on its rounds it takes
        // no notice of them.
        seeClosedGarderobDoorTimer -= dt;
        if (!agentMoving()) {
            crossFade("idle");
            stopAudio();
        }
        if (seeClosedGarderobDoorTimer < 0) {
            seeClosedGarderobDoorTimer = 3;
            openDoor(o, tag == "garderobDoorV" ? "VgarderobDoorOpen" : "HgarderobDoorOpen");
        }
    } else if (seePlayer) {
        seeClosedDoorTimer = 3;
    }
}

// ---- Its sequences ---------------------------------------------------------------------------------

void AIfollow::followPlayer() {
    if (monsterIsFreezed) return;
    // Runs every frame of a chase, so this flag limits the scream and the change of breath to
    // once; stopfollowPlayer clears it for the next chase.
    if (!maniacSeePlayer) {
        maniacSeePlayer = true;
        if (auto* b = componentOn<maniacBreath>(breathSoundHolder)) b->maniacBreathFast();
        if (auto* s = componentOn<maniacScream>(screamSoundHolder)) s->maniacSeePlayer();
    }
    // The clip is compared first so that the running steps are not started afresh each frame.
    if (auto* src = getComponent<AudioSource>(); src && src->clip() != maniacFootstepsFollow) {
        src->setClip(maniacFootstepsFollow);
        src->setLoop(true);
        src->play();
    }
    setStopping(chaseStoppingDistance());
    setSpeed(kChaseSpeed);
    if (!agentMoving()) {
        crossFade("idle");
        stopAudio();
    } else {
        crossFade("Walk");
        clipSpeed("Walk", 2);
    }
    startHittingPlayer = false;
}

// One swing: the clip starts, kStrikeDelay passes, and only then is the blow judged. It ends with
// speed 0; if he got out of reach, followPlayer gives the chase speed back.
Sequence AIfollow::attackPlayer() {
    if (monsterIsFreezed) co_return;
    FollowPlayer = false;
    if (stopHittingPlayer) {
        startHittingPlayer = false;
        stopAudio();
        setSpeed(0);
        co_return;
    }
    m_attackRunning = true;
    clipSpeed("attack", 1.2f);
    crossFade("attack");
    co_await wait(kStrikeDelay);
    // Cleared whether or not the blow lands, or update could never start another swing.
    m_attackRunning = false;
    stopAudio();
    startHittingPlayer = true;
    setSpeed(0);
    // The blow lands on a player still in its reach and in the open: the day is lost.
    if (distance < attackRange && !playerHiding && !stopHittingPlayer) {
        // distance is refreshed by update during the wait, so a player who stepped away or hid in
        // that time is not struck. A day already lost, or another pending request, is left alone.
        if (auto* pc = componentOn<playerCaught>(playerCaughtHolder); pc && !pc->playerLostLife && !pc->anyRequest()) {
            pc->playerIsShot = true;
            traceEvent(trace(), "followerStrikes", gameObject().name());
            // It has him: it leaves him to the end of his day rather than strike a frozen player again.
            seePlayer = false;
            // attackingPlayer has to go down as well: the waypoint step does nothing while it is
            // set.
            attackingPlayer = false;
        }
    }
}

Sequence AIfollow::stopfollowPlayer() {
    if (monsterIsFreezed) co_return;
    if (maniacSeePlayer) {
        maniacSeePlayer = false;
        if (auto* b = componentOn<maniacBreath>(breathSoundHolder)) b->maniacBreathSlow();
    }
    timerStop = false;
    waypointWaitTime = true;
    traceEvent(trace(), "followerGivesUp", gameObject().name());
    co_await wait(kGiveUpWait);
    // Speed stays 0 through this wait and through the one in the next sequence, so it stands for
    // kGiveUpWait plus kRepickWait before it walks again.
    startSequence(randomNavAfterAttack(), "AIfollow.randomNavAfterAttack");
    FollowPlayer = false;
}

Sequence AIfollow::randomNavAfterAttack() {
    if (monsterIsFreezed) co_return;
    FollowPlayer = false;
    stopFollow = true;
    // Draws from the whole set of points, unlike randomNav, which keeps to the first seven.
    number = static_cast<float>(m_rng.range(1, 39));
    if (GameObject* p = patrolPoint(number)) target = p;
    co_await wait(kRepickWait);
    setSpeed(kPatrolSpeed);
    walkLook();
    attackingPlayer = false;
    Stucktimer = 0;
}

// Called each frame near a waypoint; until the wait is over it only marks that it is waiting.
void AIfollow::randomNav() {
    if (monsterIsFreezed || !timerOnOff) return;
    waypointWaitTime = true;
    if (timer < kWaypointWait) return;
    setSpeed(0);
    walkLook();
    number = static_cast<float>(m_rng.range(1, 7));
    newNav();
}

void AIfollow::newNav() {
    setSpeed(kPatrolSpeed);
    waypointWaitTime = false;
    // Doubling cancels the halving in patrolPoint: 5 becomes 10, and 10 / 2 gives nav5.
    if (GameObject* p = patrolPoint(number * 2)) target = p;  // nav<number>, one of the first seven
}

// ---- Its voice -------------------------------------------------------------------------------------

void maniacBreath::playClip(const AudioClipPtr& c) {
    if (auto* src = getComponent<AudioSource>()) {
        src->setClip(c);
        // The two breaths repeat; the hurt and freezed sounds play once.
        src->setLoop(c == breathSlow || c == breathFast);
        src->play();
    }
}
void maniacBreath::start() {
    if (auto* src = getComponent<AudioSource>()) src->play();
    if (auto* src = getComponent<AudioSource>()) src->setClip(breathSlow);
}
void maniacBreath::maniacBreathSlow() { playClip(breathSlow); }
void maniacBreath::maniacBreathFast() { playClip(breathFast); }
void maniacBreath::maniachurt() { playClip(hurt); }
void maniacBreath::maniafreezed() { playClip(freezed); }

// Goes through its own source and replaces the clip there; the two below play at its position and
// do nothing when their clip is unset.
void maniacScream::maniacSeePlayer() {
    if (auto* src = getComponent<AudioSource>()) {
        src->setClip(seePlayerSound);
        src->play();
    }
}
void maniacScream::swordHit() {
    if (hitSword) audio().playClipAtPoint(hitSword, transform().position());
}
void maniacScream::ManiacScream() {
    if (scream) audio().playClipAtPoint(scream, transform().position());
}

// ---- Its volumes -----------------------------------------------------------------------------------

void TeleportMonster::onTriggerEnter(Collider& other) {
    if (!other.gameObject().compareTag("Player")) return;
    // A chasing monster is left active, so it does not vanish in front of the player. A component
    // found means the object exists, so monster.get() is not null here.
    if (auto* f = componentOn<AIfollow>(monster); f && !f->seePlayer) monster.get()->setActive(false);
}

void MomTeleport::onTriggerEnter(Collider& other) {
    if (!other.gameObject().compareTag("Player")) return;
    if (auto* f = componentOn<AIfollow>(mom); f && !f->seePlayer) mom.get()->setActive(false);
}

void teleportAwayTrigger::onTriggerEnter(Collider& other) {
    // The object moved is NOS, whichever "Maniac" collider came in; its rotation stays as it was.
    if (!other.gameObject().compareTag("Maniac")) return;
    GameObject* nos = NOS.get();
    GameObject* to = teleportPointNOS.get();
    if (nos && to) nos->transform().setPosition(to->transform().position());
}

// ---- The apparitions -------------------------------------------------------------------------------

void MomHead::update() {
    if (!faceReady || faceNot) return;
    // Taking the request back at once keeps the next frames from scheduling the same face again.
    // After 0.1 s faceNot shuts the effect off for good.
    faceReady = false;
    show(momFaceScare, true);
    invoke("MomHead", 0.1, [this] {
        show(momFaceScare, false);
        faceNot = true;
    });
}

void startMomHead::start() {
    invoke("startMomHead", 5, [this] { show(head, true); });
}

void selfDestructMomFly::start() {
    invoke("selfDestructMomFly", 1, [this] {
        // head is looked up when the second is over, so one already gone by then is skipped.
        if (GameObject* h = head.get()) scene().destroy(h);
    });
}

void movHead::start() {
    auto setSprite = [this](const ImagePtr& s) {
        if (auto* img = componentOn<UIImage>(head)) img->sprite = s;
    };
    setSprite(headR);
    // setSprite is captured by copy because the local one is gone when start returns, while this
    // goes on every 10 s. The flag flips before the sprite is chosen, so the two stay in step.
    invokeRepeating("movHead", 10, 10, [this, setSprite] {
        headMove = !headMove;
        setSprite(headMove ? headL : headR);
    });
}

}  // namespace moat

#include "game/enemies/moat_monster.h"

#include "engine/anim/animation.h"
#include "engine/core/random.h"
#include "engine/audio/audio.h"
#include "engine/nav/nav_agent.h"
#include "engine/physics/colliders.h"
#include "engine/scene/gameobject.h"
#include "engine/time/time.h"
#include "engine/trace/trace.h"
#include "game/enemies/creature_util.h"
#include "game/enemies/enemy_ai_brimla.h"
#include "game/enemies/enemy_ai_grandpa.h"
#include "game/player/fps_controller.h"
#include "game/player/player_crawl.h"
#include "game/run/fade_up_down_brimla_hunt.h"
#include "game/run/player_caught.h"

namespace moat {

using creature::componentOn;
using creature::show;

namespace {

void traceEvent(Trace& t, const char* event) {
    t.emit(TraceCat::Game, [event] { return TraceData().field("event", event); });
}

}  // namespace

void MoatMonsterControls::start() {
    if (!navComponent) navComponent = getComponent<NavMeshAgent>();
    setAgentSpeed(0);
    target = nav1;
}

void MoatMonsterControls::setAgentSpeed(float v) {
    if (NavMeshAgent* a = navComponent.get()) a->setSpeed(v);
}

void MoatMonsterControls::setBody(bool on) {
    if (auto* c = getComponent<Collider>()) c->setEnabled(on);
    gameObject().setTag(on ? "monster" : "Untagged");
}

void MoatMonsterControls::fixedUpdate() {
    const float dt = time().deltaTime();
    // 1. A game-over film stands it where no water is: its agent would drag it back to the moat.
    if (GameOverScenePlay) {
        if (NavMeshAgent* a = navComponent.get()) a->setEnabled(false);
        return;
    }
    // 2. Holding the player, it keeps facing him.
    if (playerDead)
        if (GameObject* t = target.get()) creature::turnToward(transform(), t->transform().position(), speed * dt);
    // 3. Asleep, or it has him already.
    if (isDead || !huntPlayer || playerDead) return;

    // 4. The first hunting step sounds its waking and its wading.
    if (!havePlayedWakeupSound) {
        havePlayedWakeupSound = true;
        show(wakeUpSound, true);
        show(walkingSound, true);
        traceEvent(trace(), "monsterWakes");
    }

    // 5. The hunt: after the player, measured to the player (not to the point it rested on, which
    // would take him from anywhere on the first step).
    if (playerPos) target = playerPos;
    if (GameObject* t = target.get()) {
        const Vec3 at = t->transform().position();
        distanceTarget = distance(transform().position(), at);
        if (NavMeshAgent* a = navComponent.get(); a && a->enabled()) a->setDestination(at);
        if (distanceTarget < kTakeDistance) {
            if (!playerDead) {
                playerDead = true;
                creature::faceAt(transform(), at);
                startSequence(Playercaught(), "MoatMonsterControls.Playercaught");
            }
        } else if (!huntingPlayer) {
            huntingPlayer = true;
            creature::play(StartanimationHolder, "startAnim");
            traceEvent(trace(), "monsterRises");
            startSequence(faceMonster(), "MoatMonsterControls.faceMonster");
        }
    }
    // Hunting, it has a body to shoot at and to bump into.
    setBody(true);

    // 6. A shot holds it for a moment; it never stops hunting for it.
    if (hitByGun) {
        if (!animPlayed) {
            animPlayed = true;
            creature::crossFade(animationHolder, "hit");
            setAgentSpeed(0);
            show(getHitSound, true);
        }
        hitByGunTimer += dt;
        if (hitByGunTimer > kShotStun) {
            hitByGun = false;
            animPlayed = false;
            hitByGunTimer = 0;
            show(getHitSound, false);
            if (!playerDead) {
                creature::crossFade(animationHolder, "walk");
                creature::setClipSpeed(animationHolder, "walk", kWalkClipSpeed);
            }
            setAgentSpeed(huntingSpeed);
        }
    }
}

Sequence MoatMonsterControls::faceMonster() {
    co_await wait(kRiseTime);
    if (!playerDead && !hitByGun) {
        creature::crossFade(animationHolder, "walk");
        creature::setClipSpeed(animationHolder, "walk", kWalkClipSpeed);
        setAgentSpeed(huntingSpeed);
    }
}

Sequence MoatMonsterControls::Playercaught() {
    traceEvent(trace(), "monsterTakes");
    setAgentSpeed(0);
    if (auto* ai = componentOn<EnemyAIBrimla>(brimla)) ai->monsterGetPlayer = true;
    if (auto* ai = componentOn<EnemyAIGrandpa>(granpa)) ai->monsterGetPlayer = true;
    if (auto* crawl = componentOn<playerCrawl>(playerHukaKnapp)) crawl->standUp();
    show(playerHukaKnappParent, false);
    if (auto* pc = componentOn<playerCaught>(player)) pc->monsterTakePlayer = true;
    creature::crossFade(animationHolder, "idle");
    co_await wait(0.5);
    creature::setClipSpeed(animationHolder, "attack", 0.7f);
    creature::crossFade(animationHolder, "attack");
    if (auto* fps = componentOn<FPSControllerNEW>(player)) {
        fps->playerCaught = true;
        fps->PlayerIsFalling = false;
        fps->tempGravity = true;
    }
    if (auto* music = componentOn<fadeUpDownBrimlaHunt>(BrimlaHuntMusicHolder))
        music->brimlaHunting = music->granpaHunting = false;
    startSequence(monsterHide(), "MoatMonsterControls.monsterHide");
}

Sequence MoatMonsterControls::monsterHide() {
    co_await wait(1);
    show(walkingSound, false);
    co_await wait(4);
    havePlayedWakeupSound = false;
    creature::play(StartanimationHolder, "endAnim");
    traceEvent(trace(), "monsterSinks");
    setAgentSpeed(0);
}

void MoatMonsterControls::resetForNewDay() {
    stopAllSequences();
    huntPlayer = playerDead = huntingPlayer = hitByGun = animPlayed = false;
    hitByGunTimer = 0;
    setBody(false);
    // A monster that was woken but took nobody would otherwise stand risen in the moat all the next
    // day, its wading sound on, and greet the player at full speed: it sleeps where it rests.
    havePlayedWakeupSound = false;
    show(walkingSound, false);
    show(wakeUpSound, false);
    show(getHitSound, false);
    setAgentSpeed(0);
    if (NavMeshAgent* a = navComponent.get()) a->resetPath();
    if (GameObject* rest = nav1.get())
        transform().setPositionAndRotation(rest->transform().position(), rest->transform().rotation());
    target = nav1;
    if (auto* riser = componentOn<Animation>(StartanimationHolder)) {
        riser->stop();
        riser->play("endAnim");
        if (AnimationState* s = riser->state("endAnim")) s->setTime(s->length());
        riser->sample();
    }
    creature::crossFade(animationHolder, "idle", 0);
}

// ---- Its triggers -------------------------------------------------------------------------------

void MonsterTrigger::onTriggerEnter(Collider& other) {
    if (!other.gameObject().compareTag("Player")) return;
    if (auto* m = componentOn<MoatMonsterControls>(monster)) m->huntPlayer = true;
}

void TriggerMonsterSplash::onTriggerEnter(Collider& other) {
    if (m_done || !other.gameObject().compareTag("Player")) return;
    m_done = true;
    if (GameObject* m = monster.get()) {
        if (GameObject* p = MonsterPosition.get()) m->transform().setPosition(p->transform().position());
        m->setActive(true);
    }
    creature::play(monsterAnim, "idle");
    show(monsterSplashSound, true);
    show(monsterSplash, true);
    // It only surfaces for a look at him: a few seconds later it is gone under the water again, so
    // that it never stands beside the monster that hunts.
    invoke("TriggerMonsterSplash", kSurfaced, [this] {
        show(monster, false);
        show(monsterSplashSound, false);
    });
}

void CallMonsterTrigger::onTriggerEnter(Collider& other) {
    if (other.gameObject().compareTag("weapon")) show(Sound, true);
}

void MonsterFootsteps::start() {
    m_rng = creature::ownStream(*this);
    // The clip events come from the body's own clips.
    if (auto* a = getComponent<Animation>()) {
        a->addEventHandler(this, "step", [this] { step(); });
        a->addEventHandler(this, "waterSplash", [this] { waterSplash(); });
        a->addEventHandler(this, "attackPlayer", [this] { attackPlayer(); });
        a->addEventHandler(this, "attackSound", [this] { attackSound(); });
    }
}

void MonsterFootsteps::step() {
    auto* src = componentOn<AudioSource>(footstepMonster);
    if (!src || stepClips.empty()) return;
    src->playOneShot(stepClips[m_rng.range(0, static_cast<int>(stepClips.size()) - 1)]);
}

void MonsterFootsteps::waterSplash() {
    if (auto* src = componentOn<AudioSource>(waterSplashSound)) src->play();
}

void MonsterFootsteps::attackPlayer() {
    if (auto* pc = componentOn<playerCaught>(player)) pc->monsterTakePlayer = true;
}

void MonsterFootsteps::attackSound() {
    for (const Ref<GameObject>* s : {&attackPlayerSound, &splashAttackSound})
        if (auto* src = componentOn<AudioSource>(*s)) src->play();
}

}  // namespace moat

/*
 * Brings a shot or stunned enemy back into play. The base class runs two clocks from update, a
 * countdown that ends in respawn and a stun clock that ends in endStunOnEnemy, and the two
 * controllers supply the enemy, its points, its tables and its flags through the virtual methods.
 * Respawning ends in noArrow, which wipes the state of the hunt. It also sets haveFinishedSpawn,
 * which has to be cleared again before another respawn can happen. The hint text and the shot at
 * the sofa stand apart from these clocks.
 */
#include "game/run/restart_real.h"

#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/nav/nav_agent.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/gameobject.h"
#include "engine/time/time.h"
#include "engine/trace/trace.h"
#include "game/core/stored_settings.h"
#include "game/enemies/enemy_ai_brimla.h"
#include "game/enemies/enemy_ai_grandpa.h"
#include "game/player/floor_tracking.h"
#include "game/player/fps_controller.h"
#include "game/run/escapes.h"
#include "game/run/capture_util.h"
#include "game/run/player_dead.h"

namespace moat {

using capture::componentOn;
using capture::show;

// ---- Both controllers ----------------------------------------------------------------------------

float RestartRealBase::respawnTime(int difficulty) {
    // Practice and unknown values take the default, and setTime2 ignores the negative result.
    switch (difficulty) {
        case stored::Easy: return 120;
        case stored::Normal: return 60;
        case stored::Hard: return 30;
        case stored::Extreme: return 15;
        default: return -1;
    }
}

float RestartRealBase::stunTime(int difficulty) {
    // Here a negative result means no limit: stun then waits for a shot, a lost day or a win.
    switch (difficulty) {
        case stored::Easy: return 60;
        case stored::Normal: return 25;
        case stored::Hard: return 10;
        case stored::Extreme: return 5;
        default: return -1;
    }
}

void RestartRealBase::setTime2() {
    const float t = respawnTime(stored::read(prefs(), stored::DifficultyData));
    // Without a time of its own, a difficulty keeps the 30 seconds that noArrow leaves behind.
    if (t >= 0) timerCount = t;
}

// Gives respawn a floor to work with before any storey volume has reported one.
void RestartRealBase::start() { playerOnCellarFloor = true; }

bool RestartRealBase::playerWon() const {
    if (auto* exits = m_exits.on(gameController); exits && exits->playerWon) return true;
    // The escape films also switch the old people off for good (their PlayerEscaped).
    GameObject* e = enemy();
    if (!e) return false;
    // The old people are also switched off for good in ways that count only while the day is not
    // lost, so playerDead overrules PlayerEscaped here.
    if (auto* her = m_her.on(e)) return her->PlayerEscaped && !playerDead;
    if (auto* him = m_him.on(e)) return him->PlayerEscaped && !playerDead;
    return false;
}

void RestartRealBase::update() {
    const float dt = time().deltaTime();
    // The storey the player was last seen on, as the storey volumes keep it.
    if (auto* floors = m_floors.on(gameController)) {
        // All four flags are copied together, and only when at least one is set. Between two
        // volumes, with all four false, the last known storey therefore stays.
        if (floors->playerOnCellarFloor || floors->playerOnFirstFloor || floors->playerOnSecondFloor ||
            floors->playerOnThirdFloor) {
            playerOnCellarFloor = floors->playerOnCellarFloor;
            playerOnFirstFloor = floors->playerOnFirstFloor;
            playerOnSecondFloor = floors->playerOnSecondFloor;
            playerOnThirdFloor = floors->playerOnThirdFloor;
        }
    }
    everyFrame();
    const bool won = playerWon();
    // One countdown, whichever of the two entry points started it: counting it once per flag would
    // run it at double speed whenever the day ends.
    if (startTimer || startTimer2 || playerDead || won) {
        timerCount -= dt;
        // A lost day does not wait for the clock: with 45 seconds left the enemy returns in this
        // same frame. haveFinishedSpawn keeps that from repeating every frame while playerDead
        // stays set, and a win blocks the return even when the count is below zero.
        if ((timerCount < 0 || playerDead) && !won && !haveFinishedSpawn) respawn();
    }
    if (stunFlag()) stun(dt, won);
}

void RestartRealBase::respawn() {
    startTimer = false;
    startTimer2 = false;
    GameObject* e = enemy();
    // The enemy is moved while switched off. It is switched on again even if no point was found,
    // and then stands where it was.
    if (e) e->setActive(false);
    haveFinishedSpawn = true;
    const int draw = random().range(1, 4);
    RandomNR = static_cast<float>(draw);
    // If several flags are set the lowest storey wins; with none set the floor stays -1 and the
    // tables are not read.
    int floor = -1;
    if (playerOnCellarFloor) floor = 0;
    else if (playerOnFirstFloor) floor = 1;
    else if (playerOnSecondFloor) floor = 2;
    else if (playerOnThirdFloor) floor = 3;
    GameObject* at = floor >= 0 ? startPos(respawnPoint(draw, floor)) : nullptr;
    if (e && at) capture::placeAt(e, at);
    if (e) e->setActive(true);
    if (GameObject* b = body()) b->setActive(true);
    m_respawns++;
    trace().emit(TraceCat::Game, [&] {
        return TraceData()
            .field("event", "enemyRespawn")
            .field("who", who())
            .field("point", at ? at->name() : std::string("where it was"));
    });
    // Comes after the enemy is active again. It clears ragdollSpawn, which enemyShot reads, so
    // that the next stun is not cut short by the old shot.
    noArrow();
}

void RestartRealBase::stun(float dt, bool won) {
    // Any of these ends the stun at once, whatever time is left.
    const bool now = enemyShot() || playerDead || won;
    if (!now) {
        stunnedTimer += dt;
        show(starsStunned, true);
        // Read anew each frame, so a changed difficulty applies to a stun already running. On Hard
        // the stun ends in the first frame that takes the timer above 10.
        const float limit = stunTime(stored::read(prefs(), stored::DifficultyData));
        if (limit < 0 || stunnedTimer <= limit) return;
    }
    stunFlag() = false;
    stunnedTimer = 0;
    show(starsStunned, false);
    // Only a stun that ran out counts as waking up; one cut short must not send the enemy walking.
    endStunOnEnemy(!now);
    trace().emit(TraceCat::Game, [&] { return TraceData().field("event", "stunEnds").field("who", who()); });
}

// ---- The old woman -------------------------------------------------------------------------------

GameObject* brimlaRestartReal::startPos(int n) const {
    const Ref<GameObject>* p[] = {&BrimlaStartPos1, &BrimlaStartPos2, &BrimlaStartPos3, &BrimlaStartPos4};
    // A number outside 1 to 4 gives null, which respawn takes as "stay where you are".
    return n >= 1 && n <= 4 ? p[n - 1]->get() : nullptr;
}

int brimlaRestartReal::respawnPoint(int draw, int floor) const {
    // Rows are draws 1 to 4, columns the floors 0 to 3; neither index is checked. Draw 3 with the
    // player on the second floor reads row 2, column 2, which is point 4. Repeated entries are
    // weights: from the first floor only points 1 and 2 can come up, each for two of the four
    // draws.
    static constexpr int kTable[4][4] = {{1, 1, 1, 2}, {2, 2, 3, 4}, {3, 1, 4, 2}, {2, 2, 4, 4}};
    return kTable[draw - 1][floor];
}

bool brimlaRestartReal::enemyShot() const {
    auto* ai = componentOn<EnemyAIBrimla>(Brimla);
    return ai && ai->ragdollSpawn;
}

void brimlaRestartReal::endStunOnEnemy(bool awake) {
    auto* ai = componentOn<EnemyAIBrimla>(Brimla);
    if (!ai) return;
    ai->getStunned = false;
    ai->brimlaIsStunned = false;
    // The stun flags go in either case, but the hunt and the route change only for an enemy that
    // woke by itself.
    if (!awake) return;
    ai->huntPlayer = false;
    ai->brimlaIsFollow = false;
    // Back on her feet, she walks on rather than standing where she reeled.
    ai->newNav();
}

void brimlaRestartReal::noArrow() {
    auto* ai = componentOn<EnemyAIBrimla>(Brimla);
    if (ai) {
        ai->hitByGun = false;
        ai->ragdollSpawn = false;
        ai->huntPlayer = false;
        ai->brimlaIsFollow = false;
        ai->seePlayer = false;
        ai->waypointStop = true;
        ai->brimlaHearObject = false;
        ai->setEnabled(true);
        ai->disableOnlyHeadFollow();
        ai->getStunned = false;
        ai->brimlaIsStunned = false;
        ai->playerHaveTeddy = false;
        ai->safeTimer = 100;
    }
    if (auto* agent = componentOn<NavMeshAgent>(Brimla)) agent->setSpeed(2);
    show(starsStunned, false);
    // The starting value for a countdown that begins without setTime2.
    timerCount = 30;
}

// ---- The old man ---------------------------------------------------------------------------------

void granpaRestartReal::start() {
    RestartRealBase::start();
    granpaHoldWeapon = true;
}

void granpaRestartReal::everyFrame() {
    // Repeated every frame, so a shotgun shown elsewhere is hidden again at the next update once
    // he no longer holds it.
    if (!granpaHoldWeapon) show(GrandpaShotgun, false);
}

GameObject* granpaRestartReal::startPos(int n) const {
    const Ref<GameObject>* p[] = {&GrandpaStartPos1, &GrandpaStartPos2, &GrandpaStartPos3, &GrandpaStartPos4};
    return n >= 1 && n <= 4 ? p[n - 1]->get() : nullptr;
}

int granpaRestartReal::respawnPoint(int draw, int floor) const {
    // Read like the old woman's table, with his own points: draw 1 on the third floor gives point
    // 3, where hers gives 2.
    static constexpr int kTable[4][4] = {{1, 1, 1, 3}, {2, 2, 3, 4}, {3, 1, 4, 3}, {4, 2, 3, 4}};
    return kTable[draw - 1][floor];
}

bool granpaRestartReal::enemyShot() const {
    auto* ai = componentOn<EnemyAIGrandpa>(Grandpa);
    return ai && ai->ragdollSpawn;
}

void granpaRestartReal::endStunOnEnemy(bool awake) {
    // Done before the component check and for both endings, so the shotgun has its tag back even
    // when the rest is skipped.
    if (GameObject* gun = GrandpaShotgun.get()) gun->setTag("granpa");
    auto* ai = componentOn<EnemyAIGrandpa>(Grandpa);
    if (!ai) return;
    ai->getStunned = false;
    ai->granpaIsStunned = false;
    if (!awake) return;
    ai->huntPlayer = false;
    ai->brimlaIsFollow = false;
    ai->newNav();
}

void granpaRestartReal::noArrow() {
    auto* ai = componentOn<EnemyAIGrandpa>(Grandpa);
    if (ai) {
        ai->hitByGun = false;
        ai->ragdollSpawn = false;
        ai->huntPlayer = false;
        ai->brimlaIsFollow = false;
        ai->seePlayer = false;
        ai->waypointStop = true;
        ai->brimlaHearObject = false;
        // Shot on the sofa, he comes back on his feet: the sleeping figure is put away.
        ai->leaveBed();
        ai->setEnabled(true);
        ai->timerBed = 0;
        ai->disableOnlyHeadFollow();
        ai->getStunned = false;
        ai->granpaIsStunned = false;
        ai->playerHaveTeddy = false;
        ai->safeTimer = 100;
        ai->granpaWillShoot = false;
    }
    if (auto* agent = componentOn<NavMeshAgent>(Grandpa)) agent->setSpeed(2);
    show(starsStunned, false);
    GranpaIsStunned = false;
    if (GameObject* gun = GrandpaShotgun.get()) gun->setTag("granpa");
    timerCount = 30;
}

// ---- Hint texts and the sofa ---------------------------------------------------------------------

void BrimlaGoneText::onEnable() {
    // Starting from zero gives the text its full time whenever it is shown again.
    textOnOff = true;
    timer = 0;
}

void BrimlaGoneText::update() {
    timer += time().deltaTime();
    if (timer < kShown) return;
    textOnOff = false;
    timer = 0;
    gameObject().setActive(false);
}

void granpaKilledSleep::granpaHitByGun() {
    // While an end film runs, the shot changes nothing, not even the sofa.
    if (auto* dead = componentOn<playerDead>(gameController); dead && dead->endSceneRunning) return;
    if (GameObject* sofa = GranpaSoffa.get()) {
        // The sofa's place is read before it is switched off; without a prefab it still
        // disappears.
        if (brimlaForceRagdoll) scene().instantiate(brimlaForceRagdoll, sofa->transform().position(), sofa->transform().rotation());
        sofa->setActive(false);
    }
    trace().emit(TraceCat::Game, [] { return TraceData().field("event", "granpaKilledSleep"); });
    auto* fps = componentOn<FPSControllerNEW>(player);
    auto* ai = componentOn<EnemyAIGrandpa>(granpa);
    // The ragdoll is already there; only the hint is held back while the player is being caught.
    if ((fps && fps->playerCaught) || (ai && (ai->playerGetCaught || ai->brimlaGetPlayer))) return;
    const Ref<GameObject>* text = nullptr;
    // Practice has no text of its own, so the pointer stays null and nothing is shown.
    switch (stored::read(prefs(), stored::DifficultyData)) {
        case stored::Easy: text = &brimlaGoneEasyShotText; break;
        case stored::Normal: text = &brimlaGoneNormalShotText; break;
        case stored::Hard: text = &brimlaGoneHardShotText; break;
        case stored::Extreme: text = &brimlaGoneExtremeShotText; break;
        default: break;
    }
    if (text) show(*text, true);
}

}  // namespace moat

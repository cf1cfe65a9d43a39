// The cellar's machines: the guillotine, the steel door's sliding plate and the iron maiden's lever;
// and the attic's shooting targets, which a stone works the same way.
#include "engine/anim/animation.h"
#include "engine/core/engine.h"
#include "engine/audio/audio.h"
#include "engine/physics/colliders.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/gameobject.h"
#include "engine/scene/scene.h"
#include "engine/trace/trace.h"
#include "game/core/objects.h"
#include "game/core/noise.h"
#include "game/enemies/enemy_ai_brimla.h"
#include "game/items/places_of_use.h"
#include "game/world/machinery.h"

namespace moat {

namespace {

// An unset reference or an object without an Animation is skipped quietly, here and in stopOn, so
// callers pass their fields on without testing them first.
void playOn(const Ref<GameObject>& o, const char* clip) {
    if (GameObject* g = o.get())
        if (auto* a = g->getComponent<Animation>()) a->play(clip);
}

void stopOn(const Ref<GameObject>& o, const char* clip) {
    if (GameObject* g = o.get())
        if (auto* a = g->getComponent<Animation>()) a->stop(clip);
}

bool isPlayer(const Collider& c) { return c.gameObject().compareTag("Player"); }

}  // namespace

// ---- The guillotine ---------------------------------------------------------------------------------

void giljotinTrigger::onTriggerEnter(Collider& other) {
    if (!other.gameObject().compareTag("giljotinklinga")) return;
    startSequence(drop(), "giljotinDrop");
}

// The lever carries the giljotinspak tag only between drops: it loses it before the first wait and
// gets it back as the last step, so code that looks for that tag does not find it while a drop is
// under way.
Sequence giljotinTrigger::drop() {
    if (GameObject* s = spak.get()) s->setTag("Untagged");
    // The flag is cleared inside the block, so later drops pass over the split, its sound and its
    // trace unless something puts a coconut in place again.
    if (coconutInPlace) {
        // Split once: the key that was inside shows.
        show(coconut, false);
        show(deladCoconut, true);
        show(keyShow, true);
        coconutInPlace = false;
        if (ObjectLjud)
            if (auto* src = getComponent<AudioSource>()) src->playOneShot(ObjectLjud);
        trace().emit(TraceCat::Game, [] { return TraceData().field("event", "guillotine").field("coconut", "split"); });
    }
    // Every drop is heard by the old woman.
    if (GameObject* b = Brimla.get())
        if (auto* ai = b->getComponentInChildren<EnemyAIBrimla>(true))
            noise::alert(engine(), noise::hearingOf(*ai), noise::kWithoutResetSafeTimer, "guillotine");
    // With no spawnPlace set, the trigger's own position and rotation serve instead. Both are
    // copied out before the wait, so the place object need not live through it.
    GameObject* at = spawnPlace.get();
    const Vec3 p = at ? at->transform().position() : transform().position();
    const Quat q = at ? at->transform().rotation() : transform().rotation();
    // The rearm time is counted from the end of the marker sequence, not from the drop: the lever
    // is out of use for the length of both together.
    co_await noise::markerSequence(engine(), spawnObject, p, q, noise::Procedure::M2);
    co_await wait(kRearm);
    // The lever is looked up again through its reference, as it may have gone during the waits.
    if (GameObject* s = spak.get()) s->setTag("giljotinspak");
}

// ---- The attic's targets ----------------------------------------------------------------------------

void PricktavlorVind::hit(int n) {
    // The number picks the target's set of fields, and whatever is neither 1 nor 2 falls to the
    // third. The flag is bound by reference, so setting dead below marks the member itself: hit(2)
    // sets skjutplatta2Dead.
    bool& dead = n == 1 ? skjutplatta1Dead : n == 2 ? skjutplatta2Dead : skjutplatta3Dead;
    // A target already down does not count twice.
    if (dead) return;
    const Ref<GameObject>& target = n == 1 ? Pricktavla1 : n == 2 ? Pricktavla2 : Pricktavla3;
    const Ref<GameObject>& lamp = n == 1 ? lamp1 : n == 2 ? lamp2 : lamp3;
    // For n = 2 this gives the clip Skjutplatta2, the same name plattorAnimStart plays, and with
    // the ending added Skjutplatta2Dead. Renaming a clip means changing both places.
    const std::string slide = "Skjutplatta" + std::to_string(n);
    skjutCounter += 1;
    // plattorAnimStart reads this flag. Without it the next stay event would start the sliding
    // clip again on a target that is already down.
    dead = true;
    if (GameObject* l = lamp.get()) setLookColour(*l, {0.1f, 0.9f, 0.15f, 1}, true);
    if (GameObject* t = target.get()) {
        if (auto* a = t->getComponent<Animation>()) {
            a->stop(slide);
            a->play(slide + "Dead");
        }
        t->setTag("Untagged");
    }
    show(n == 1 ? hitSound1 : n == 2 ? hitSound2 : hitSound3, true);
    trace().emit(TraceCat::Game, [&] { return TraceData().field("event", "target").field("hit", n).field("count", skjutCounter); });
    // Each target adds one at most, because its flag turns a second hit away, so the count comes
    // to 3 with the last of the three and the door is unlocked a single time.
    if (skjutCounter == 3) {
        if (GameObject* d = door.get()) d->setTag("innerdoorClosed");
        playOn(doorLock, "tavelLockOpen");
        show(doorUnlockSound, true);
        if (GameObject* b = spawnAmmoButton.get()) b->setTag("Untagged");
        // From now on plattorAnimStart returns at its first line, so the sliding sound is put out
        // here, without waiting for the player to leave the trigger.
        plattorAnimStop();
    }
}

void PricktavlorVind::plattorAnimStart() {
    if (skjutCounter >= 3) return;
    if (!skjutplatta1Dead) playOn(Pricktavla1, "Skjutplatta1");
    if (!skjutplatta2Dead) playOn(Pricktavla2, "Skjutplatta2");
    if (!skjutplatta3Dead) playOn(Pricktavla3, "Skjutplatta3");
    show(skjutplattorSound, true);
}

// All three slides are stopped whatever their flags say. The Dead clips have names of their own
// and are not among those stopped.
void PricktavlorVind::plattorAnimStop() {
    stopOn(Pricktavla1, "Skjutplatta1");
    stopOn(Pricktavla2, "Skjutplatta2");
    stopOn(Pricktavla3, "Skjutplatta3");
    show(skjutplattorSound, false);
}

// This comes again and again while the player stands in the trigger, so plattorAnimStart has to
// bear being repeated; leaving stops the slides and their sound.
void SkjutplattorAnimTrigger::onTriggerStay(Collider& other) {
    if (!isPlayer(other)) return;
    if (GameObject* gc = gameController.get())
        if (auto* p = gc->getComponentInChildren<PricktavlorVind>(true)) p->plattorAnimStart();
}

void SkjutplattorAnimTrigger::onTriggerExit(Collider& other) {
    if (!isPlayer(other)) return;
    if (GameObject* gc = gameController.get())
        if (auto* p = gc->getComponentInChildren<PricktavlorVind>(true)) p->plattorAnimStop();
}

// ---- The steel door's plate -------------------------------------------------------------------------

void SkjutplattaDoor::update() {
    // doorUnlocked is a request: whoever sets it gets one call to unlock, and the flag is taken
    // back at once.
    if (!doorUnlocked) return;
    doorUnlocked = false;
    unlock();
}

void SkjutplattaDoor::onTriggerEnter(Collider& other) {
    if (!other.gameObject().compareTag("arrow") || doorUnlockedArrow) return;
    doorUnlockedArrow = true;
    unlock();
}

void SkjutplattaDoor::unlock() {
    // The bolts slide back once; the plate's script then goes.
    if (m_done) return;
    m_done = true;
    if (GameObject* d = steelDoor.get()) d->setTag("innerdoorClosed");
    playOn(lockDel1, "skjutPlatta");
    playOn(lockDel2, "skjutPlattaDel1");
    if (unlockLjud) audio().playClipAtPoint(unlockLjud, transform().position());
    trace().emit(TraceCat::Game, [] { return TraceData().field("event", "steelDoor").field("state", "unlocked"); });
    // The plate lives on for a second after this call and can still get updates and hits. m_done
    // is what keeps those from unlocking the door again.
    scene().destroy(&gameObject(), 1.0);
}

// ---- The iron maiden's lever ------------------------------------------------------------------------

void tortyrtub::shootSpak() {
    // The lever is out of reach while it swings back.
    if (GameObject* c = tortyrSpakCollider.get(); c && !c->activeSelf()) return;
    playOn(Hdoor, "HDclose");
    playOn(Vdoor, "VDclose");
    playOn(tortyrSpak, "Spak");
    // Hiding the collider is also what makes shootSpak refuse a new pull, until the timed call
    // below shows it again. With no collider set there is no such pause.
    show(tortyrSpakCollider, false);
    // The timed call holds its own copy of the reference, so it does not reach back into this
    // component when it runs.
    Ref<GameObject> c = tortyrSpakCollider;
    invoke("spakBack", kRearm, [c] { show(c, true); });
    trace().emit(TraceCat::Game, [] { return TraceData().field("event", "ironMaiden").field("state", "shut"); });
}

void stoneHitCall::onTriggerEnter(Collider& other) {
    // Only a thing tagged arrow works the lever, and a trigger with no call set does nothing.
    if (!other.gameObject().compareTag("arrow") || !call) return;
    call();
}

}  // namespace moat

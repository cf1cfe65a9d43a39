/*
 * Places the menu's figures, shows them by the stored settings and has them act out a repeating
 * scene. start() schedules startLoop(), which runs the coroutine loop() as a sequence; its waits
 * add up to 6.5 + 2.0 = 8.5 s, well inside the repeat interval.
 */
#include "game/frontend/menu_control.h"

#include "engine/anim/animation.h"
#include "engine/core/random.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/gameobject.h"
#include "engine/scene/transform.h"
#include "game/core/objects.h"
#include "game/core/stored_settings.h"
#include "game/frontend/difficulty.h"

namespace moat {

namespace {
// Looked up afresh for each step instead of being kept across the waits, so a missing figure or
// Animation just skips that step.
Animation* anim(const Ref<GameObject>& o) { return o ? o->getComponent<Animation>() : nullptr; }
}  // namespace

void menuControl::start() {
    placeAt(brimla.get(), brimlaSP.get());
    placeAt(granpa.get(), granpaSP.get());
    // Tested first because the stored enemy choice may still name a figure, which Practice must
    // not show.
    if (stored::read(prefs(), stored::DifficultyData) == stored::Practice) {
        if (brimla) brimla->setActive(false);
        if (granpa) granpa->setActive(false);
    } else {
        showFiguresForChoice(stored::read(prefs(), stored::brimlagrampsboth), brimla.get(), granpa.get());
    }
    invokeRepeating("startLoop", 0.0, kLoopEvery, [this] { startLoop(); });
}

void menuControl::startLoop() {
    loops++;
    startSequence(loop(), "menuLoop");
}

Sequence menuControl::loop() {
    // A clip a figure lacks is skipped by the animation, so the figures keep their idle then.
    if (Animation* a = anim(brimlaAnim)) a->crossFade("idle");
    if (Animation* a = anim(granpaAnim)) a->crossFade("search");
    co_await wait(6.5);
    if (Animation* a = anim(granpaAnim)) {
        // At 0.8 speed a clip lasts 1.25 times its own length: one of 1.6 s would just fill the
        // 2.0 s wait below.
        a->setSpeed("shootGun", 0.8f);
        a->crossFade("shootGun");
    }
    co_await wait(2.0);
    if (Animation* a = anim(brimlaAnim)) a->crossFade("Look");
    if (Animation* a = anim(granpaAnim)) a->crossFade("search");
    const int n = random().range(1, 4);
    RandomVorthessa = static_cast<float>(n);
    GameObject* spots[] = {vorthessaSP1.get(), vorthessaSP2.get(), vorthessaSP3.get(), vorthessaSP4.get()};
    // n counts from 1 and the array from 0: n = 3 takes spots[2], which is vorthessaSP3.
    placeAt(vorthessa.get(), spots[n - 1]);
}

}  // namespace moat

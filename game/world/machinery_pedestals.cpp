// The two pedestals of the library's alcove and the disc they turn.
#include <algorithm>
#include <cmath>

#include "engine/scene/gameobject.h"
#include "engine/time/time.h"
#include "engine/trace/trace.h"
#include "game/core/objects.h"
#include "game/world/machinery.h"

namespace moat {

void PedistalsController::pedestal(GameObject* p, bool inPlace, bool water, bool& ok, bool& spin,
                                   const Ref<GameObject>& sound, Vec3 rest) {
    if (!p) return;
    Transform& t = p->transform();
    const float step = kSpeed * time().deltaTime();
    if (inPlace) {
        // Only a vase heavy with water sinks it.
        if (water && !ok) {
            show(sound, true);
            t.setLocalPosition(t.localPosition() - t.localRotation() * Vec3(0, step, 0));
            if (t.localPosition().y <= kDown) {
                ok = true;
                spin = true;
                show(sound, false);
                trace().emit(TraceCat::Game,
                             [&] { return TraceData().field("event", "pedestal").field("name", p->name()).field("state", "down"); });
            }
        }
    } else if (t.localPosition().y < kUp - kSlack) {
        ok = false;
        show(sound, true);
        t.setLocalPosition(t.localPosition() + t.localRotation() * Vec3(0, step, 0));
        if (t.localPosition().y >= kUp - kSlack) {
            t.setLocalPosition(rest);
            spin = false;
            show(sound, false);
            trace().emit(TraceCat::Game,
                         [&] { return TraceData().field("event", "pedestal").field("name", p->name()).field("state", "up"); });
        }
    }
}

void PedistalsController::update() {
    GameObject* disc = snurrSkiva.get();
    pedestal(pedistal1.get(), vas1InPlace, vas1Water, pedistal1OK, snurrSkiva1Snurra, ped1_Sound, rest1);
    pedestal(pedistal2.get(), vas2InPlace, vas2Water, pedistal2OK, snurrSkiva2Snurra, ped2_Sound, rest2);
    if (!disc) return;
    if (!m_discRead) {
        // The disc turns only about the world's up axis, and only here: its angle is kept from the
        // one it starts at.
        float z = disc->transform().localEulerAngles().z;
        z = std::fmod(z + 360.0f, 360.0f);
        snurr = z > 0 && z <= kRest ? z : 1.0f;
        m_discRead = true;
    }
    // One sunk pedestal turns the disc to 100 degrees, both to 250; with neither it turns back to 2.
    // A vase taken from one of two sunk pedestals turns it back to 100, not further.
    const int sunk = (snurrSkiva1Snurra ? 1 : 0) + (snurrSkiva2Snurra ? 1 : 0);
    const float goal = sunk == 2 ? kBothVases : sunk == 1 ? kOneVase : kRest;
    const float gap = goal - snurr;
    if (std::fabs(gap) < 1e-4f || (sunk == 0 && snurr <= kRest)) {
        show(snurrskiva_Sound, false);
        return;
    }
    // A long frame stops at the goal: the disc never passes it (nor wraps below 0).
    const float turn = std::copysign(std::min(kDiscSpeed * time().deltaTime(), std::fabs(gap)), gap);
    disc->transform().rotate({0, turn, 0}, Space::World);
    snurr += turn;
    show(snurrskiva_Sound, true);
    if (std::fabs(goal - snurr) < 1e-4f)
        trace().emit(TraceCat::Game, [&] { return TraceData().field("event", "disc").field("angle", snurr); });
}

}  // namespace moat

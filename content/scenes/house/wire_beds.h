#pragma once

namespace moat {
class Engine;
namespace house {
// The hiding places: the three known beds, the attic bed and the two coffins (their buttons, the
// volumes that show them, the views from under the beds and inside the coffins), the curtain and
// clothes hiding volumes, and the found-under-a-bed end of the day on "GameController". Runs after
// the capture wire, whose end-of-day controller it shares its guard with.
void wireBeds(Engine& engine);
}  // namespace house
}  // namespace moat

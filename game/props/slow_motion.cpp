/*
 * Sets the game-wide time scale, which outlasts this call until reset.
 */
#include "game/props/slow_motion.h"

#include "engine/time/time.h"

namespace moat {

void SlowMotion::start() { time().setTimeScale(kTimeScale); }

}  // namespace moat

#pragma once

namespace moat {
class Engine;
namespace house {
// The old woman's senses and the noises she hears: the marker templates ("TempNavObjects" and the old
// man's "TempNavObjectsGranpa"), her eyes on "BrimlaEyes", the proximity volume "PlayerNearBrimla",
// the creaking boards under "KnarrGolv", the shown noise objects of the piano and the toilet, the
// kitchen plates and the baby doll.
void wireSenses(Engine& engine);
}  // namespace house
}  // namespace moat

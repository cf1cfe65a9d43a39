#pragma once
// The house's smaller creatures, built from primitives into the scene being built, onto the points
// the level places for them: the great spider of the vault, the small spiders of the torture room,
// the cellar rats and the attic followers. Like the enemies' rigs (characters.h) they are named
// parts the game's behaviours are attached to; find them with characters::part().
#include "engine/math/math.h"
#include "engine/scene/scene.h"

namespace moat::characters {

// The great spider under `parent` (the vault's "spiderParent", tag "Spider"): a figure about 4 across
// the legs, 1.3 high, with eight dim red eyes. `spider2AnimHolder` carries its Animator with the
// states "idle", "Walk", "attack" and "die"; `spiderSoundHolder` sits at its head.
GameObject* buildSpider(Scene& scene, GameObject* parent);

// A small spider at `position`: "<name>" with a small trigger and a kinematic body, its Animator on
// `spider2AnimHolder` ("run", "idle"), the wall-ray points `checkWallsForward`, `checkWallsRight`,
// `checkWallsLeft`, `checkWallsDown`, and the hidden scuttle sound objects `sound`, `sound2`.
GameObject* buildSmallSpider(Scene& scene, const char* name, Vec3 position, float yaw);

// A rat at `position`: "<name>" with a "Rat" agent, its Animator on `ratAnim` ("Idle", "Run"), its
// solid box `boxCol` (on only while it stands), the bite volume `ratBiteVolume` (a trigger on layer 2
// with its own kinematic body), the noise drop point `noiseDropPoint` and the voice sources `ratNoise`
// and `ratNoise2`.
GameObject* buildRat(Scene& scene, const char* name, Vec3 position, float yaw);

// A follower onto `root` (the attic's "NOS" or "mom", tag "Maniac"): a gaunt figure 4.5 tall with a
// "Follower" agent, a kinematic body, its own audio source (the footstep loops), `animationHolder`
// ("Walk", "idle", "attack", "hurt"), `monsterHeadAnim` ("ManiacHeadAnim"), the ray origins
// `yellowRay1` (eye height, long) and `yellowRay2` (chest, short), `maniacHandSmash` (its raised
// hand, hidden), `monsterHand` (a solid box on the hand) and the voices `breathSoundHolder` and
// `screamSoundHolder` (audio sources).
void buildFollower(Scene& scene, GameObject* root);

}  // namespace moat::characters

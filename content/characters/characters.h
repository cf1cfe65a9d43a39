#pragma once
// The enemies' bodies, built from primitives into the scene being built: a rig of named objects that
// the game's behaviours are then attached to (the scene builder adds EnemyAIBrimla to "BrimlaParent",
// EnemyEye to "BrimlaEyes", BrimlaFootstep to her "animationHolder", and so on; find the parts with
// `part()`).
//
// Every rig stands with its feet (its origin) at `position`, facing `yaw` degrees (0 north, 90 east).
//
// The old people (BrimlaParent, GranpaParent):
//   - the root carries the navigation agent ("Human"), a kinematic body, the body trigger volume (a
//     capsule of radius 2.5 on layer 2: "the collider on brimla") and the head look-at motor (the
//     bone controller; its target is left for the scene: the player's camera);
//   - `doorRay` (2.5 up, 0.6 ahead), `checkGround` (0.2 up), her `bearTrapSP` (1.5 ahead, 0.1 up) and
//     the voice `brimlaSounds` sit on the root, where Practice never hides them;
//   - `brimlaDisaper` is the visible body (hidden when shot; the old man's "GrandpaBody"). Under it
//     the skin object (`brimlaSkin` / `granpaSkin`, the renderer Practice switches off) and the bone
//     holder (`brimlaBone` / `granpaBone`) hold everything that sees, hears, is heard or is hit: the
//     eyes (3.6 above the feet), the proximity volume ("PlayerNearBrimla" / "PlayerNearGranpa", a
//     sphere of radius 2 on layer 2), the solid body tagged like the root, the head collider
//     ("Bip01 Head" / "granpaHead", radius 0.3 at 3.7) and the `animationHolder` with the clips and
//     the footstep source. So hiding the bone holder blinds, silences and unbodies that enemy.
//   - Every collider below the root rides on a kinematic body of its own, so the root's behaviour is
//     told only about its body volume.
#include <string_view>
#include <vector>

#include "engine/math/math.h"
#include "engine/nav/navigation.h"
#include "engine/scene/scene.h"

namespace moat::characters {

// The walkers of the scene, by NavMeshAgent::agentType. The scene declares them all, in this order:
//   navigation.setAgentTypes(characters::agentTypes());
constexpr int kHumanAgent = 0;     // the old people
constexpr int kMonsterAgent = 1;   // the moat monster
constexpr int kFollowerAgent = 2;  // the attic followers
constexpr int kRatAgent = 3;       // the cellar rats
// Bake masks of level geometry (NavGeometry::setAgentMask): the house counts for the walkers that
// live on land; the moat bed is the monster's alone.
constexpr unsigned walkerBit(int agent) { return 1u << agent; }
inline constexpr unsigned kLandWalkers = walkerBit(kHumanAgent) | walkerBit(kFollowerAgent) | walkerBit(kRatAgent);
inline constexpr NavAgentType kHumanAgentType{0.6f, 4.2f, 0.4f, 35.0f};
inline constexpr NavAgentType kMonsterAgentType{1.0f, 6.0f, 0.4f, 35.0f};
inline constexpr NavAgentType kFollowerAgentType{0.6f, 4.5f, 0.4f, 35.0f};
inline constexpr NavAgentType kRatAgentType{0.2f, 0.6f, 0.4f, 35.0f};
// Each with the region its mesh covers: the followers bake the attic, the rats the cellar.
std::vector<NavAgentType> agentTypes();

// Rig measures the behaviours and the level rely on (world units above the feet).
constexpr float kEyeHeight = 3.6f;
constexpr float kHeadHeight = 3.7f;
constexpr float kHeadRadius = 0.3f;
constexpr float kBodyVolumeRadius = 2.5f;
constexpr float kProximityRadius = 2.0f;
// The moat monster's body below its standing pose while it rests under the water.
constexpr float kMonsterSubmergedDepth = 4.0f;

// The old woman: "BrimlaParent", tag "brimla". Clips on `animationHolder`: "Walk" (one stride of
// 2 units per second of clip, `step` events at each footfall) and "idle". Built hidden unless asked
// (the day start shows her).
GameObject* buildOldWoman(Scene& scene, Vec3 position, float yaw, bool startHidden = true);

// The old man: "GranpaParent", tag "granpa", with his shotgun `shotgunHand` (tag "granpa", solid,
// with `shootPoint` at the muzzle and `muzzleFlash` under it, which flashes and hides itself each
// time it is shown), and `redEyes` (hidden). Clips on `animationHolder`: "walk" (with `step`
// events) and "idle". Built hidden unless asked.
GameObject* buildOldMan(Scene& scene, Vec3 position, float yaw, bool startHidden = true);

// The third enemy: "VorthessaParent" at `position`, holding her object "Vorthessa" (a dynamic body
// with frozen rotation, a solid box, and the touch trigger `vorthessaTouch` on layer 2),
// `vorthessaEyes`, `vorthessaRight`, `vorthessaLeft`, and the see-through body `vorthessaTexture` and
// `hairTexture` renderers (alpha fades work on them). She floats a little above her feet ("idle" on
// `vorthessaFloat` plays by itself). "Vorthessa" is built hidden unless asked.
GameObject* buildVorthessa(Scene& scene, Vec3 position, float yaw, bool startHidden = true);

// The moat monster: "MoatMonster", untagged, its solid body (a box 6 tall) switched off until
// it hunts, a "Monster" agent at speed 0. `StartanimationHolder` ("startAnim" rises from the
// submerged rest, "endAnim" sinks back) holds `animationHolder` ("idle", "walk" with `step` and
// `waterSplash` events); `monsterEye`; hidden sound objects `wakeUpSound`, `walkingSound`,
// `getHitSound` that sound each time they are shown. It rests submerged.
GameObject* buildMoatMonster(Scene& scene, Vec3 position, float yaw);

// The monster that surfaces at the jetty the first time (a scare only): "MonsterSplash", hidden,
// standing, with its body clips on `monsterAnim` ("idle", "walk"). No agent and no collider.
GameObject* buildMoatMonsterScare(Scene& scene, Vec3 position, float yaw);

// The first object named `name` in the subtree of `root` (itself included), depth first, hidden ones
// too; null when there is none.
GameObject* part(GameObject* root, std::string_view name);
// How many objects of the subtree carry that name.
int countParts(GameObject* root, std::string_view name);

}  // namespace moat::characters

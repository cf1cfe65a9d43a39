#pragma once
// What the old man needs beyond his body (content/characters/characters.h builds that): the clips his
// behaviour asks for besides "walk" and "idle", his voice, the figure asleep on the sofa, and the
// ragdolls both old people fall as when they are shot.
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/scene/scene.h"

namespace moat {
class GameObject;
}

namespace moat::characters {

// Adds "search" (looking round, stooped), "shootGun" (the gun up to the shoulder and fired: events
// granpaNoRotate at 0.85 s, granpaShoot at 0.92 s, granpaRotate at 1.4 s of its 2 s), "attack" (a
// blow with the stock), "underbed" (down on his knees to look under a bed) and "Stunned" to the
// animation holder of his rig `root` ("GranpaParent").
void addOldManClips(GameObject* root);

// His grumbles (when a search ends) and his low laugh (when he spots the player), made once.
const std::vector<AudioClipPtr>& oldManTalk();
const std::vector<AudioClipPtr>& oldManSee();

// A copy of his figure lying on its back, head toward +z, face up, with the feet at `parent`'s origin:
// what is seen of him asleep. Its parts are named "sleep_" + the rig's names; its "sleep" clip (on
// "sleep_animationHolder") breathes slowly and plays by itself.
GameObject* buildSleepingFigure(Scene& scene, GameObject* figureRoot, GameObject* parent);

// The ragdoll of an old person: a template named `name` whose copies are made of the limbs of the
// figure `figureRoot` as it stands at that moment (its pose, its meshes): eleven rigid bodies (hips,
// chest, head, upper and lower arms and legs) joined at the hips, neck, shoulders, elbows, hips and
// knees. The chest carries "ragdollChest" for behaviours (the push, the sounds, the fade). Tagged
// parts ("brimla" / "granpa") are not: a ragdoll is no enemy.
//   woman: true for her rig names ("Bip01 ..."), false for his; prefix: what the figure's part names
//   begin with ("sleep_" for his sleeping figure).
Prefab elderRagdoll(std::string name, Ref<GameObject> figureRoot, bool woman, std::string prefix = {});

// The parts of a ragdoll copy: its chest (the body the behaviours sit on) and how many bodies and
// joints it has.
GameObject* ragdollChest(GameObject* ragdollRoot);

}  // namespace moat::characters

#pragma once
// The game-over films of the house: their sceneries (the car in the garage, the roof), the cameras, the
// explosion and the dynamite, the music, the clips the old people and the moat monster play in them,
// and the ragdolls the explosion leaves. Built hidden into the game scene; playerDead shows them.
#include "engine/scene/scene.h"

namespace moat {

class Engine;
class playerDead;

namespace gameover {

// The sceneries, cameras, film objects and clips, into the game scene being built. Needs the HUD,
// the player rig, the old people and the moat monster already standing.
void buildGameOverFilms(Scene& scene);

// The templates of the two bodies the explosion throws down ("BrimlaRagdoll", "GranpaRagdoll").
Prefab brimlaRagdoll();
Prefab granpaRagdoll();

// Every field of the game-over controller, by the scene's names.
void wirePlayerDead(Scene& scene, playerDead& dead);

// Three preview scenes play one film each in the whole house, as a lost fifth day leaves it (black,
// no controls, no day running), without touching the stored settings: "GameOverCar", "GameOverRoof"
// and "GameOverPractice".
void registerGameOverScenes(Engine& engine);

}  // namespace gameover
}  // namespace moat

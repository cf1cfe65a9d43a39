#pragma once
#include <string_view>

namespace moat {
class Engine;
class GameObject;
namespace house {
// Every door, drawer, hatch, cupboard and wardrobe door of the house gets its member of the door
// family with its clips (hinge swings, drawer slides, rattles), sounds, tags, trigger and doorway
// obstacle; the door locks get lockHealth; the switches and one-off doors the door button drives get
// their clips; and the door button's controller goes on "DoorHolder" with its press on the button.
void wireDoors(Engine& engine);

// Which way a leaf swings open about its hinge (+1 or -1 about the object's up axis): the side with
// room for it. Exposed for the scene tests.
float doorSwingSign(Engine& engine, GameObject& door);
}  // namespace house
}  // namespace moat

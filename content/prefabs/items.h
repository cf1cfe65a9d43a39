#pragma once
// The sixteen hand items as things: a vase, a teddy bear, keys, a fuse, a crank... each built from a
// handful of primitives. The same model dresses the item where it lies in the house, in the hand and
// in its drop template, so the player always sees the same thing.
#include <string_view>
#include <vector>

#include "engine/math/math.h"
#include "engine/scene/scene.h"

namespace moat {

class GameObject;

namespace items {

// One hand item: its word (the hand flag's name without "hand"), the tag it carries in the world,
// the name of its drop template (copies are "<name>(Clone)"), its size as it lies in the world and
// the sound of its landing. Every dropped copy weighs the same, so one push throws them all alike.
struct ItemSpec {
    const char* item;
    const char* tag;
    const char* templateName;
    Vec3 size;
    const char* landing;
};
const std::vector<ItemSpec>& catalogue();
// The item of that word, or null.
const ItemSpec* spec(std::string_view item);
// The item whose world tag this is, or null.
const ItemSpec* specByTag(std::string_view tag);

// Builds the item's model as a child "<item>Model" of `parent`, filling a box of `size` (the
// parent's local units) centred on the parent's origin. A model is long along one axis (a key, a
// plank, a gun); it is turned so that axis runs along the box's longest side. `glow` lights the model
// by a share of its own colour (the held item stays readable in a dark room). Returns the model root,
// or null for an unknown item.
GameObject* buildModel(Scene& scene, std::string_view item, GameObject* parent, Vec3 size, float glow = 0);

// The drop template of an item: a dynamic body with the item's tag and a solid box of its size,
// its model, and a trigger child "FallTrigger" (ignored by rays) with a sound source and the
// landing behaviour, which takes the old woman's marker template from the scene when a copy is made.
Prefab dropTemplate(const ItemSpec& item);

}  // namespace items
}  // namespace moat

#pragma once

namespace moat {
class Engine;
}

namespace moat::house {

// The places where held items are used, the machines they feed (generator, shutter, pump, pedestals,
// guillotine, well winch, targets, steel door plate, iron maiden lever), the code safe with its note
// and keypad, the dot board, and the door button's links to them. After the items, the doors and the
// hints.
void wireMachinery(Engine& engine);

}  // namespace moat::house

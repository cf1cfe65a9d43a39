#pragma once
// What the house's preview scenes share: each shows one part of the house in the middle of a run,
// staged by a behaviour of its own.
#include <initializer_list>

namespace moat {
class Scene;
}

namespace moat::house {

// A preview begins in the middle of a run: no day starts, the black covers are clear, the intro is
// put away and the `controls` named are shown at once.
void clearTheDay(Scene& s, std::initializer_list<const char*> controls);

}  // namespace moat::house

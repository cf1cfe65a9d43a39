/*
 * Shows one drawn place per item; the start hooks differ only in the list they pass, and list
 * order decides which number means which place.
 */
#include "game/run/random_places.h"

#include "engine/core/random.h"
#include "engine/scene/gameobject.h"

namespace moat {

int showOnePlace(Random& random, std::initializer_list<const Ref<GameObject>*> places) {
    // The draw counts from 1, so 3 picks index 2.
    const int n = random.range(1, static_cast<int>(places.size()));
    if (GameObject* place = (*(places.begin() + (n - 1)))->get()) place->setActive(true);
    return n;
}

void RandomKeyPlace::start() { number = showOnePlace(random(), {&keyPlace1, &keyPlace2, &keyPlace3}); }

void RandomDunkPlace::start() {
    number = showOnePlace(random(), {&dunkPlace1, &dunkPlace2, &dunkPlace3, &dunkPlace4});
}

void RandomKofotPlace::start() { number = showOnePlace(random(), {&kofotPlace1, &kofotPlace2, &kofotPlace3}); }

}  // namespace moat

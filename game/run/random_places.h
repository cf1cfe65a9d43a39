#pragma once
// The single-item placers: each holds the hidden alternative places of one item and, when its object
// starts, shows one of them drawn uniformly (the others stay hidden). `number` keeps the draw.
#include <initializer_list>

#include "engine/scene/behaviour.h"

namespace moat {

class GameObject;
class Random;

// Draws a whole number from 1 to the count of `places`, shows that place and returns the number.
// A place that is not set in the scene is simply not shown.
int showOnePlace(Random& random, std::initializer_list<const Ref<GameObject>*> places);

// The car key: three places.
class RandomKeyPlace : public Behaviour {
public:
    Ref<GameObject> keyPlace1, keyPlace2, keyPlace3;
    int number = 0;
    void start() override;
};

// The fuel can: four places.
class RandomDunkPlace : public Behaviour {
public:
    Ref<GameObject> dunkPlace1, dunkPlace2, dunkPlace3, dunkPlace4;
    int number = 0;
    void start() override;
};

// The crowbar: three places.
class RandomKofotPlace : public Behaviour {
public:
    Ref<GameObject> kofotPlace1, kofotPlace2, kofotPlace3;
    int number = 0;
    void start() override;
};

}  // namespace moat

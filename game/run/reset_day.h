#pragma once
// On "GameController": closes the house at the end of a day. Every listed door, drawer and closet
// plays its closing clip; two seconds later the two cellar doors are locked again (their tag and their
// lock-pick colliders), so they can be picked again. Nothing else in the house is touched.
#include "engine/scene/behaviour.h"

namespace moat {

class GameObject;

class resetDay : public Behaviour {
public:
    Ref<GameObject> cellardoor1, cellardoor2;
    Ref<GameObject> door1, door2, door3, door4, door5, door6, door7, door8, door9, door10, door11, door12;
    Ref<GameObject> loda1, loda2, loda3, loda4, loda5, loda6, loda7, loda8, loda9, loda10, loda11, loda12, loda13,
        loda14, loda15;
    Ref<GameObject> garderob1, garderob2;
    Ref<GameObject> closetDoor1, closetDoor2, closetDoor3, closetDoor4, closetDoor5, closetDoor6, closetDoor7,
        closetDoor8, closetDoor9, closetDoor10, closetDoor11;
    Ref<GameObject> lockpickCollider1, lockpickCollider3;

    void resetDays();
    void buttonClick() {}

private:
    Sequence relockCellar();
};

}  // namespace moat

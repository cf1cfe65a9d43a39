/*
 * Closes the house in two stages. resetDays runs through one table of references and clip names
 * and starts the closing clips in a single pass, then starts relockCellar as a sequence, which
 * waits and then changes the cellar doors' tag and switches on their lock-pick colliders.
 */
#include "game/run/reset_day.h"

#include <array>
#include <utility>

#include "engine/core/engine.h"
#include "engine/trace/trace.h"
#include "game/run/capture_util.h"

namespace moat {

using capture::playClip;
using capture::show;

void resetDay::resetDays() {
    // The size is written by hand and must match the list: a 43rd pair does not compile, while a
    // size above the number of pairs leaves null pointers that the loop below would dereference.
    // closetDoor9 takes the wardrobe clip and closetDoor11 the right-hand one, unlike the other
    // closet doors.
    const std::array<std::pair<const Ref<GameObject>*, const char*>, 42> closes{{
        {&cellardoor1, "HouseDoorClose"}, {&cellardoor2, "HouseDoorClose"},
        {&door1, "HouseDoorClose"},       {&door2, "HouseDoorClose"},
        {&door3, "HouseDoorClose"},       {&door4, "HouseDoorClose"},
        {&door5, "HouseDoorClose"},       {&door6, "HouseDoorClose"},
        {&door7, "HouseDoorClose"},       {&door8, "HouseDoorClose"},
        {&door9, "HouseDoorClose"},       {&door10, "HouseDoorClose"},
        {&door11, "HouseDoorClose"},      {&door12, "HouseDoorClose"},
        {&loda1, "litenLodaIn"},          {&loda2, "litenLodaIn"},
        {&loda3, "litenLodaIn"},          {&loda4, "lodaHallIn"},
        {&loda5, "lodaHallIn"},           {&loda6, "lodaIn"},
        {&loda7, "lodaIn"},               {&loda8, "lodaIn"},
        {&loda9, "lodaIn"},               {&loda10, "lodaIn"},
        {&loda11, "lodaIn"},              {&loda12, "lodaOldIn"},
        {&loda13, "lodaOldIn"},           {&loda14, "lodaOldIn"},
        {&loda15, "lodaOldIn"},           {&garderob1, "closeGardedoor"},
        {&garderob2, "closeGardedoor"},   {&closetDoor9, "closeGardedoor"},
        {&closetDoor1, "luckaLclose"},    {&closetDoor2, "luckaLclose"},
        {&closetDoor3, "luckaLclose"},    {&closetDoor4, "luckaLclose"},
        {&closetDoor5, "luckaLclose"},    {&closetDoor6, "luckaLclose"},
        {&closetDoor7, "luckaLclose"},    {&closetDoor8, "luckaLclose"},
        {&closetDoor10, "luckaLclose"},   {&closetDoor11, "luckaRclose"},
    }};
    for (const auto& [door, clip] : closes) playClip(*door, clip);
    trace().emit(TraceCat::Game, [] { return TraceData().field("event", "resetDays"); });
    // The call returns at once; the relocking follows in a later frame.
    startSequence(relockCellar(), "resetDay.relockCellar");
}

Sequence resetDay::relockCellar() {
    // After the close clips have begun: the cellar doors are locked again and can be picked again.
    co_await wait(2);
    // An unset door is skipped and the other one still gets its tag.
    for (const Ref<GameObject>* d : {&cellardoor1, &cellardoor2})
        if (GameObject* door = d->get()) door->setTag("innerdoorlocked");
    show(lockpickCollider1, true);
    show(lockpickCollider3, true);
}

}  // namespace moat

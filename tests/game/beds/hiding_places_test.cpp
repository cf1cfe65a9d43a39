// Into and out of the beds and coffins: the body, the view, the controls, the button's picture and
// what the old woman is told.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/audio.h"
#include "game/run/bed_button.h"
#include "game/run/coffin_button.h"
#include "game/run/sound_effects_beds.h"
#include "tests/game/beds/beds_fixture.h"

namespace moat::test {
namespace {

// Compares by distance, so the tolerance covers all three axes together.
bool near(const Vec3& a, const Vec3& b) { return magnitude(a - b) < 1e-3f; }

// Compares Euler angles modulo a full turn, since the same rotation can be read back under another
// number: -80 may come back as 280, the difference is 360, and the remainder is 0.
bool angles(const GameObject* o, const Vec3& euler) {
    const Vec3 e = o->transform().localEulerAngles();
    auto same = [](float a, float b) { return std::abs(std::remainder(a - b, 360.0f)) < 0.01f; };
    return same(e.x, euler.x) && same(e.y, euler.y) && same(e.z, euler.z);
}

// The parameter is the bed number, 1 to 3, and goes straight into the button's bed field.
class KnownBed : public BedsTest, public ::testing::WithParamInterface<int> {
protected:
    // Puts a bedButton on the fixture's button object and connects it to the player, view,
    // controls, sounds and pictures. It has to run before the first press, and the parameter
    // decides which bed the button stands for.
    bedButton* wire() {
        auto* b = buttonObj->addComponent<bedButton>();
        b->bed = GetParam();
        b->player = player;
        b->brimla = brimla;
        b->underBed = holder;
        b->underBedCam = cam;
        b->playerPosition = standUp;
        b->joystick = obj("joystick");
        b->crouchButton = obj("crouchButton");
        b->dropButtonHolder = obj("dropButtonHolder");
        b->shootButtonHolder = obj("shootButtonHolder");
        b->optionButton = obj("optionButton");
        b->pickupButton = obj("pickupButton");
        b->openDoorButton = obj("openDoorButton");
        b->mittenRing = obj("mittenRing");
        b->soundHolder = &bank->gameObject();
        b->hideTexture = hide;
        b->UnhideTexture = unhide;
        b->button = image;
        b->btn1 = btn;
        // Gives the new component a step to start, so the picture checked right after wire() is
        // the one it chose itself.
        step();
        return b;
    }
    // Maps a bed number to her flag for it. Any number other than 1 or 2 reads the flag of bed 3,
    // so callers keep to 1 to 3.
    bool flag(int bedIndex) const {
        return bedIndex == 1 ? ai->hidingUnderBed1 : bedIndex == 2 ? ai->hidingUnderBed2 : ai->hidingUnderBed3;
    }
};

// Two presses of the same button, the first in and the second out, with the whole state checked
// after each.
TEST_P(KnownBed, InTellsHerWhichBedAndOutPutsThePlayerAtTheStandUpPoint) {
    bedButton* b = wire();
    EXPECT_EQ(image->sprite, hide);
    // Set beforehand so that the press has something to clear; otherwise the check for false would
    // prove nothing.
    ai->playerNearBrimla = true;

    press();
    EXPECT_TRUE(b->PlayerHiding);
    EXPECT_FALSE(player->activeSelf());
    EXPECT_TRUE(holder->activeSelf());
    EXPECT_TRUE(angles(cam, {0, 90, 0}));
    EXPECT_TRUE(ai->playerHidingUnderBed);
    // Exactly one flag may be up: for bed 2 the three read false, true, false.
    for (int i = 1; i <= 3; i++) EXPECT_EQ(flag(i), i == GetParam()) << "bed flag " << i;
    EXPECT_FALSE(ai->playerNearBrimla);
    for (const char* c : {"joystick", "crouchButton", "shootButtonHolder", "dropButtonHolder", "pickupButton",
                          "openDoorButton", "mittenRing"})
        EXPECT_FALSE(switchedOn(c)) << c;
    EXPECT_TRUE(switchedOn("optionButton")) << "the game can be paused from under the bed";
    EXPECT_EQ(image->sprite, unhide);
    // Counted by clip name, so a sound started twice by one press would show up as 2.
    EXPECT_EQ(plays(bank->bedNer->name()), 1);

    // He lay down turned one way and gets up at the bed's point, facing ahead.
    press();
    EXPECT_FALSE(b->PlayerHiding);
    EXPECT_TRUE(player->activeSelf());
    EXPECT_FALSE(holder->activeSelf());
    EXPECT_TRUE(near(player->transform().position(), standUp->transform().position()));
    EXPECT_TRUE(angles(player, {0, 0, 0}));
    EXPECT_FALSE(ai->playerHidingUnderBed);
    // Getting out clears every bed's flag, not just the one that was set.
    for (int i = 1; i <= 3; i++) EXPECT_FALSE(flag(i));
    for (const char* c : {"joystick", "crouchButton", "dropButtonHolder", "shootButtonHolder", "optionButton"})
        EXPECT_TRUE(switchedOn(c)) << c;
    // Their owners show the aim-dependent buttons again when they are needed.
    for (const char* c : {"pickupButton", "openDoorButton", "mittenRing"}) EXPECT_FALSE(switchedOn(c)) << c;
    EXPECT_EQ(image->sprite, hide);
    EXPECT_EQ(plays(bank->bedUpp->name()), 1);
}

INSTANTIATE_TEST_SUITE_P(Beds, KnownBed, ::testing::Values(1, 2, 3));

// Both buttons are wired in one scene and used one after the other, so her flags can be checked
// once at the end for the two of them. The coffin is even given a reference to her and must still
// leave those flags alone.
TEST_F(BedsTest, TheAtticBedAndTheCoffinTellNobody) {
    GameObject* coffinObj = createUIObject(engine.scene(), "coffinButton", canvas);
    auto* coffinImage = coffinObj->addComponent<UIImage>();
    auto* coffinBtn = coffinObj->addComponent<Button>();
    GameObject* inCoffin = make("inCoffin");
    GameObject* coffinCam = make("CoffinCam", inCoffin);
    GameObject* lid = make("coffinLock");
    inCoffin->setActive(false);
    auto* c = coffinObj->addComponent<coffinButton>();
    c->player = player;
    c->brimla = brimla;
    c->inCoffin = inCoffin;
    c->underBedCam = coffinCam;
    c->coffinLock = lid;
    c->playerPosition = standUp;
    c->soundHolder = &bank->gameObject();
    c->button = coffinImage;
    c->btn1 = coffinBtn;
    c->hideTexture = hide;
    c->UnhideTexture = unhide;
    // The lid's x angle while he is inside, and the one it returns to when he gets out. Both are
    // checked after the presses below.
    c->lockRotXNer = -80;
    c->lockRotXUpp = 0;
    // Pointers to the coffin's fields, in the same order as the names below: entry i of one
    // belongs to entry i of the other. A control added here needs its name in the same place and
    // the loop's count of 9 raised.
    Ref<GameObject>* controls[] = {&c->joystick, &c->crouchButton, &c->dropButtonHolder, &c->shootButtonHolder,
                                   &c->shootGunButtonHolder, &c->sprayButtonHolder, &c->pickupButton,
                                   &c->openDoorButton, &c->mittenRing};
    const char* names[] = {"joystick", "crouchButton", "dropButtonHolder", "shootButtonHolder", "shootGunButtonHolder",
                           "sprayButtonHolder", "pickupButton", "openDoorButton", "mittenRing"};
    for (int i = 0; i < 9; i++) *controls[i] = obj(names[i]);
    c->spraySoundholder = make("spraySoundholder");
    c->sprayParticle = make("sprayParticle");

    // The attic button gets only some of the controls and no reference to her.
    auto* attic = buttonObj->addComponent<bedButton4>();
    attic->player = player;
    attic->underBed = holder;
    attic->underBedCam = cam;
    attic->playerPosition = standUp;
    attic->joystick = obj("joystick");
    attic->shootGunButtonHolder = obj("shootGunButtonHolder");
    attic->throwButtonHolder = obj("throwButtonHolder");
    attic->pickupButton = obj("pickupButton");
    attic->soundHolder = &bank->gameObject();
    attic->button = image;
    attic->btn1 = btn;
    step();

    // The coffin: the lid shuts over him and opens again; a spray left hissing stops.
    coffinBtn->onClick.invoke();
    step();
    EXPECT_TRUE(c->PlayerHiding);
    EXPECT_FALSE(player->activeSelf());
    EXPECT_TRUE(inCoffin->activeSelf());
    EXPECT_TRUE(angles(coffinCam, {0, 180, 0}));
    EXPECT_TRUE(angles(lid, {-80, 0, 0}));
    // All nine go off while he is inside, but only the first six are expected back. The last three
    // depend on what he aims at.
    for (const char* n : names) EXPECT_FALSE(switchedOn(n)) << n;
    EXPECT_EQ(coffinImage->sprite, unhide);
    coffinBtn->onClick.invoke();
    step();
    EXPECT_FALSE(c->PlayerHiding);
    EXPECT_TRUE(player->activeSelf());
    EXPECT_FALSE(inCoffin->activeSelf());
    EXPECT_TRUE(near(player->transform().position(), standUp->transform().position()));
    EXPECT_TRUE(angles(lid, {0, 0, 0}));
    for (const char* n : {"joystick", "crouchButton", "dropButtonHolder", "shootButtonHolder", "shootGunButtonHolder",
                          "sprayButtonHolder"})
        EXPECT_TRUE(switchedOn(n)) << n;
    EXPECT_FALSE(switchedOn("spraySoundholder"));
    EXPECT_FALSE(switchedOn("sprayParticle"));
    // Checked after both presses, so each clip must have played once over the whole visit.
    EXPECT_EQ(plays(bank->inCoffin->name()), 1);
    EXPECT_EQ(plays(bank->OutCoffin->name()), 1);

    // The attic bed: in and out, and the player stands up turned as that bed faces.
    obj("pickupButton")->setActive(true);
    press();
    EXPECT_FALSE(player->activeSelf());
    EXPECT_TRUE(holder->activeSelf());
    EXPECT_FALSE(switchedOn("pickupButton"));
    EXPECT_FALSE(switchedOn("throwButtonHolder"));
    press();
    EXPECT_TRUE(player->activeSelf());
    EXPECT_TRUE(angles(player, {0, 90, 0}));
    EXPECT_TRUE(switchedOn("throwButtonHolder"));
    EXPECT_FALSE(switchedOn("pickupButton"));

    // Neither told her anything.
    EXPECT_FALSE(ai->playerHidingUnderBed || ai->hidingUnderBed1 || ai->hidingUnderBed2 || ai->hidingUnderBed3);
}

// Two components with different ways to be observed: the caught sound is counted by its clip name,
// while the spoken line is looked up on the AudioSource that shares its object.
TEST_F(BedsTest, TheBedSoundsPlayTheirClips) {
    GameObject* holder1 = make("soundHolder1");
    holder1->transform().setPosition({2.7f, 7.5f, 3.7f});
    auto* sting = holder1->addComponent<soundEffectsBeds>();
    sting->PCaught = tone();
    GameObject* voice = make("voice");
    auto* source = voice->addComponent<AudioSource>();
    auto* line = voice->addComponent<SoundEffectsPlayerInBed>();
    line->startText = tone();
    step();
    sting->playerCaught();
    line->startTextSound();
    // The line is checked after a step, so it must still be playing then and not merely have been
    // started.
    step();
    EXPECT_EQ(plays(sting->PCaught->name()), 1);
    EXPECT_EQ(source->clip(), line->startText);
    EXPECT_TRUE(source->isPlaying());
}

}  // namespace
}  // namespace moat::test

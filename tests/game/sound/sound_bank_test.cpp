// The sound bank: every operation plays its own clip once, where the bank is, at its volume.
#include <gtest/gtest.h>

#include <string>

#include "game/core/names.h"
#include "game/props/sound_effects.h"
#include "tests/game/sound/sound_fixture.h"

namespace moat {
namespace {

// Checks a sound bank through a table: each row holds pointers to a method and a clip field of
// soundEffects, with the volume the play should have. The parameterised test calls the method
// through its pointer and compares the null device's play record with the field's clip, the bank's
// place and that volume. The fixture has to fill the clip fields first, since the expected name is
// read from the bank itself. The later tests call the bank by name for what a row cannot express:
// two clips at once, overlapping voices and an empty field.
struct BankOp {
    const char* op;
    void (soundEffects::*call)();
    AudioClipPtr soundEffects::*clip;
    // The OP macro leaves this out, so its rows expect full volume; the GunShoot row is spelled
    // out because it expects 0.5.
    float volume = 1.0f;
};

// The method's name also becomes the row's text and so the test's name. The field is passed
// separately because the two often differ.
#define OP(name, field) BankOp{#name, &soundEffects::name, &soundEffects::field}
const BankOp kOps[] = {
    OP(playerCaught, PCaught),
    OP(openExitDoor, exitDoorOpen),
    OP(playerGetHit, playerHit),
    OP(hukarSig, hukaSig),
    OP(standUp, stand),
    OP(underBed, bedNer),
    OP(fromBed, bedUpp),
    OP(CrossbowShoot, taserGunShoot),
    OP(CrossbowLoad, taserGunLoad),
    OP(CoffinIn, inCoffin),
    OP(CoffinUt, OutCoffin),
    OP(playerLandSound, landSound),
    OP(playerLandBRSound, landBRSound),
    OP(playerLandJumpSound, landJumpSound),
    OP(playerFallFloor, fallFloor),
    BankOp{"GunShoot", &soundEffects::GunShoot, &soundEffects::gunShot, 0.5f},
    OP(GunShootOpen, gunShotOpen),
    OP(loadShotgun, shotgunLoad),
    OP(emptyShotgun, shotgunEmpty),
    OP(loadedPickup, pickUpLoaded),
    OP(clickStartButton, ClickStartButton),
    OP(landInWater, plaskljud),
    OP(seePlayerNear, seeplayerNear),
    OP(seePlayerFar, seeplayerFar),
    OP(shootSlinshot, shotslingshot),
    OP(loadSlingshot, loadslingshot),
};
#undef OP

// Every clip field of the bank, named after itself so a play tells which field sounded.
AudioClipPtr soundEffects::* const kClips[] = {
    &soundEffects::PCaught,       &soundEffects::PCaughtNightmare, &soundEffects::exitDoorOpen,
    &soundEffects::playerHit,     &soundEffects::hukaSig,          &soundEffects::stand,
    &soundEffects::bedNer,        &soundEffects::bedUpp,           &soundEffects::taserGunShoot,
    &soundEffects::taserGunLoad,  &soundEffects::inCoffin,         &soundEffects::OutCoffin,
    &soundEffects::landSound,     &soundEffects::landBRSound,      &soundEffects::landJumpSound,
    &soundEffects::fallFloor,     &soundEffects::gunShot,          &soundEffects::gunShotOpen,
    &soundEffects::shotgunLoad,   &soundEffects::shotgunEmpty,     &soundEffects::shotslingshot,
    &soundEffects::pickUpLoaded,  &soundEffects::ClickStartButton, &soundEffects::plaskljud,
    &soundEffects::seeplayerNear, &soundEffects::seeplayerFar,     &soundEffects::loadslingshot,
};

class SoundBank : public test::SoundTest, public ::testing::WithParamInterface<BankOp> {
protected:
    SoundBank() {
        holder = make(names::kSoundBank);
        holder->transform().setPosition({3, 2, -4});
        bank = holder->addComponent<soundEffects>();
        int i = 0;
        // Names follow the order of kClips, so PCaught holds clip0 and gunShot clip16. A method
        // wired to the wrong field therefore shows up as a different name.
        for (auto field : kClips) bank->*field = test::quietClip("clip" + std::to_string(i++), 0.4);
        step();
    }
    GameObject* holder;
    soundEffects* bank;
};

TEST_P(SoundBank, PlaysItsOwnClipOnceWhereTheBankIs) {
    const BankOp& op = GetParam();
    (bank->*op.call)();
    const std::string expected = (bank->*op.clip)->name();
    // Stops the test here on a mismatch, because front() on an empty list is undefined.
    ASSERT_EQ(null.plays().size(), 1u) << "one clip, once";
    const PlayRecord& p = null.plays().front();
    EXPECT_EQ(p.clip, expected);
    EXPECT_FLOAT_EQ(p.volume, op.volume);
    EXPECT_EQ(p.position, (Vec3{3, 2, -4}));
    // The temporary source goes when its clip has ended.
    run(0.6);
    // Clips last 0.4 s, so 0.6 s leaves a margin of 0.2 s.
    EXPECT_EQ(engine.scene().find("One shot audio"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Operations, SoundBank, ::testing::ValuesIn(kOps),
                         [](const auto& info) { return std::string(info.param.op); });

using SoundBankOverlap = SoundBank;

// Runs without a parameter, so GetParam() must not be called in the TEST_F cases.
TEST_F(SoundBankOverlap, TheNightmareCaptureStartsBothClipsInTheSameFrame) {
    bank->playerCaughtNightmare();
    ASSERT_EQ(null.plays().size(), 2u);
    EXPECT_EQ(null.plays()[0].clip, bank->PCaught->name());
    EXPECT_EQ(null.plays()[1].clip, bank->PCaughtNightmare->name());
    EXPECT_EQ(null.plays()[0].time, null.plays()[1].time);
    EXPECT_EQ(null.voices().size(), 2u);
}

TEST_F(SoundBankOverlap, CallsOverlapAndTheBankPlaysWhileItsHolderIsHidden) {
    bank->GunShoot();
    run(0.1);
    bank->GunShoot();
    bank->playerLandJumpSound();
    // Only 0.1 s of the first shot's 0.4 s has passed, so it counts beside the second shot and the
    // landing.
    EXPECT_EQ(null.voices().size(), 3u) << "the first shot still sounds";
    holder->setActive(false);
    bank->playerGetHit();
    EXPECT_EQ(null.playCount(bank->playerHit->name()), 1);
}

TEST_F(SoundBankOverlap, AMissingClipPlaysNothing) {
    // The other fields keep their clips, so an empty play list also rules out a substitute sound.
    bank->gunShot = nullptr;
    bank->GunShoot();
    EXPECT_TRUE(null.plays().empty());
}

}  // namespace
}  // namespace moat

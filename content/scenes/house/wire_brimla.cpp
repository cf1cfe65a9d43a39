/*
 * Attaches the old woman's behaviours to a rig that is already in the scene and hands them the
 * objects they work with. Clips go onto the rig first, then the footstep and voice components onto
 * their holders, and the AI on the root receives those same holders. Two trigger volumes elsewhere
 * in the scene are then pointed back at the root. Everything is looked up by name once, so
 * renaming an object means changing its string here too.
 */
#include "content/scenes/house/wire_brimla.h"

#include <string>

#include "content/assets/sounds/sound_bank.h"
#include "content/characters/characters.h"
#include "content/characters/old_woman.h"
#include "engine/app/engine.h"
#include "engine/audio/audio.h"
#include "engine/scene/gameobject.h"
#include "engine/scene/scene.h"
#include "game/enemies/brimla_close_prisondoor.h"
#include "game/enemies/brimla_footstep.h"
#include "game/enemies/brimla_sounds.h"
#include "game/enemies/enemy_ai_brimla.h"
#include "game/run/first_day_trigger.h"

namespace moat::house {

namespace {

// Patrol speed: a typical leg of the house (the hall to the kitchen) in about 12 s.
constexpr float kWalkSpeed = 2.0f;
// Turn rate, radians per second, whenever she turns toward something herself.
constexpr float kTurnRate = 4.0f;

// Tries the numbers 1 to 4 and skips clips the bank doesn't have, so the list has no null entries
// but may be shorter or empty. With only "footstep_water_1" and "footstep_water_3" present, the
// second lands at index 1.
std::vector<AudioClipPtr> bankList(const std::string& kind) {
    std::vector<AudioClipPtr> out;
    for (int i = 1; i <= 4; i++)
        if (AudioClipPtr c = sounds::get(kind + "_" + std::to_string(i))) out.push_back(c);
    return out;
}

}  // namespace

void wireBrimla(Engine& engine) {
    Scene& s = engine.scene();
    GameObject* root = s.find("BrimlaParent");
    // Without the rig nothing below is wired, the two trigger volumes included; past this point
    // root is never null.
    if (!root) return;
    auto part = [root](const char* name) { return characters::part(root, name); };
    characters::addOldWomanClips(root);

    GameObject* holder = part("animationHolder");
    if (holder) {
        auto* steps = holder->addComponent<BrimlaFootstep>();
        steps->footstepBrimla = bankList("enemy_footstep");
        steps->footstepGrusBrimla = bankList("footstep_gravel");
        steps->footstepWaterBrimla = bankList("footstep_water");
    }
    GameObject* voiceHolder = part("brimlaSounds");
    if (voiceHolder) {
        auto* voice = voiceHolder->addComponent<BrimlaSounds>();
        voice->Talk = characters::oldWomanTalk();
        voice->See = characters::oldWomanSee();
    }

    auto* ai = root->addComponent<EnemyAIBrimla>();
    ai->boneController = root;  // the head look-at sits on the root
    // Has to be in the scene by now: wireCapture creates a missing one, but it runs after the
    // enemies are wired.
    ai->gameController = s.find("GameController");
    ai->brimlaEye = part("brimlaEye");
    ai->granpa = s.find("GranpaParent");
    ai->bedtargetTemp1 = s.find("bedtargetTemp1");
    ai->bedtargetTemp2 = s.find("bedtargetTemp2");
    ai->bedtargetTemp3 = s.find("bedtargetTemp3");
    ai->walkSpeed = kWalkSpeed;
    // This speed is the turning one, apart from walkSpeed: at a steady 4 radians per second a half
    // turn takes about 0.8 s.
    ai->speed = kTurnRate;
    ai->bedCam1 = s.find("BedCam1");
    ai->bedCam2 = s.find("BedCam2");
    ai->bedCam3 = s.find("BedCam3");
    ai->animationHolder = holder;
    ai->allBedButtons = s.find("allBedButtons");
    ai->doorRay = part("doorRay");
    ai->checkGround = part("checkGround");
    // The same button that wireCrawl gives its playerCrawl component.
    ai->playerHukaKnapp = s.find("PlayerHukarSigButton");
    ai->playerHukaKnappParent = s.find("playerHukaKnappParent");
    ai->bearTrapSP = part("bearTrapSP");
    ai->soundHolder1 = s.find("soundHolder1");
    ai->soundHolder2 = s.find("soundHolder2");
    ai->soundHolder3 = s.find("soundHolder3");
    ai->playerSounds = s.find("soundHolder");
    ai->brimlaSounds = voiceHolder;
    ai->brimlaDisaper = part("brimlaDisaper");
    ai->brimlaGoneEasyShotText = s.find("brimlaGoneEasyShotText");
    ai->brimlaGoneNormalShotText = s.find("brimlaGoneNormalShotText");
    ai->brimlaGoneHardShotText = s.find("brimlaGoneHardShotText");
    ai->brimlaGoneExtremeShotText = s.find("brimlaGoneExtremeShotText");
    ai->brimlaEyeColor = part("brimlaEyeColor");
    ai->teddyMusicHolder = s.find("teddyMusicHolder");
    // EndDay is given this same object, as bobHuntMusicHolder, and the teddy music holder too.
    ai->BrimlaHuntMusicHolder = s.find("BrimlaHuntMusicHolder");

    if (GameObject* first = s.find("firstDayTrigger")) {
        auto* t = first->addComponent<firstDayTrigger>();
        t->brimla = root;
        t->granpa = s.find("GranpaParent");
    }
    // Each volume is optional and checked separately, so a scene without the cell still gets the
    // first-day trigger.
    if (GameObject* cell = s.find("brimlaClosePrisondoor")) {
        auto* p = cell->addComponent<brimlaClosePrisondoor>();
        p->brimla = root;
        p->noiceObjects = s.find("CellRadio");
        p->camSound = s.find("Kameralampa");
    }
}

}  // namespace moat::house

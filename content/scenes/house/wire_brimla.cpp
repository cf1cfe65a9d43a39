/*
 * Attaches the old woman's behaviours to a rig that is already in the scene and fills their
 * references from two sources: parts found under her own root, and scene objects looked up by
 * name. Her footstep and voice components are set up first, and the objects that hold them are
 * then handed to the AI. Two trigger volumes receive her root at the end. A missing root stops the
 * whole wiring, whereas a missing holder or volume costs just its own component.
 */
#include "content/scenes/house/wire_brimla.h"

#include <string>

#include "content/assets/sounds/sound_bank.h"
#include "content/characters/characters.h"
#include "content/characters/old_woman.h"
#include "content/scenes/wiring.h"
#include "engine/core/engine.h"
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

// Asks the bank for kind_1 to kind_4 and skips the numbers it does not have, so the list has no
// null entries but may be shorter than four, or empty. With footstep_gravel_3 absent,
// footstep_gravel_4 would sit at index 2: the index does not tell the clip's number.
std::vector<AudioClipPtr> bankList(const std::string& kind) {
    std::vector<AudioClipPtr> out;
    for (int i = 1; i <= 4; i++)
        if (AudioClipPtr c = sounds::get(kind + "_" + std::to_string(i))) out.push_back(c);
    return out;
}

}  // namespace

void wireBrimla(Engine& engine) {
    Scene& s = engine.scene();
    Wiring w(s);
    // The first argument is the object's name in the scene, the second repeats the field or
    // variable it fills. The two can differ, as with BedCam1 and bedCam1 further down, so after a
    // rename in the scene it is the first one that must follow.
    GameObject* root = w.need("BrimlaParent", "root");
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
    ai->gameController = w.need("GameController", "gameController");
    ai->brimlaEye = part("brimlaEye");
    ai->granpa = w.need("GranpaParent", "granpa");
    ai->bedtargetTemp1 = w.need("bedtargetTemp1", "bedtargetTemp1");
    ai->bedtargetTemp2 = w.need("bedtargetTemp2", "bedtargetTemp2");
    ai->bedtargetTemp3 = w.need("bedtargetTemp3", "bedtargetTemp3");
    ai->walkSpeed = kWalkSpeed;
    // The field called speed takes the turn rate; the walking pace goes into walkSpeed just above.
    ai->speed = kTurnRate;
    ai->bedCam1 = w.need("BedCam1", "bedCam1");
    ai->bedCam2 = w.need("BedCam2", "bedCam2");
    ai->bedCam3 = w.need("BedCam3", "bedCam3");
    // Null when the rig has no animationHolder; the footsteps were then skipped too.
    ai->animationHolder = holder;
    ai->allBedButtons = w.need("allBedButtons", "allBedButtons");
    ai->doorRay = part("doorRay");
    ai->checkGround = part("checkGround");
    ai->playerHukaKnapp = w.need("PlayerHukarSigButton", "playerHukaKnapp");
    ai->playerHukaKnappParent = w.need("playerHukaKnappParent", "playerHukaKnappParent");
    ai->bearTrapSP = part("bearTrapSP");
    ai->soundHolder1 = w.need("soundHolder1", "soundHolder1");
    ai->soundHolder2 = w.need("soundHolder2", "soundHolder2");
    ai->soundHolder3 = w.need("soundHolder3", "soundHolder3");
    ai->playerSounds = w.need("soundHolder", "playerSounds");
    ai->brimlaSounds = voiceHolder;
    ai->brimlaDisaper = part("brimlaDisaper");
    ai->brimlaGoneEasyShotText = w.need("brimlaGoneEasyShotText", "brimlaGoneEasyShotText");
    ai->brimlaGoneNormalShotText = w.need("brimlaGoneNormalShotText", "brimlaGoneNormalShotText");
    ai->brimlaGoneHardShotText = w.need("brimlaGoneHardShotText", "brimlaGoneHardShotText");
    ai->brimlaGoneExtremeShotText = w.need("brimlaGoneExtremeShotText", "brimlaGoneExtremeShotText");
    ai->brimlaEyeColor = part("brimlaEyeColor");
    ai->teddyMusicHolder = w.need("teddyMusicHolder", "teddyMusicHolder");
    ai->BrimlaHuntMusicHolder = w.need("BrimlaHuntMusicHolder", "BrimlaHuntMusicHolder");

    if (GameObject* first = w.need("firstDayTrigger", "first")) {
        auto* t = first->addComponent<firstDayTrigger>();
        t->brimla = root;
        t->granpa = w.need("GranpaParent", "granpa");
    }
    if (GameObject* cell = w.need("brimlaClosePrisondoor", "cell")) {
        auto* p = cell->addComponent<brimlaClosePrisondoor>();
        p->brimla = root;
        p->noiceObjects = w.need("CellRadio", "noiceObjects");
        p->camSound = w.need("Kameralampa", "camSound");
    }
}

}  // namespace moat::house

/*
 * Adds crouching, ladder climbing and the tilt-wall ray to the shared player level, so that tests
 * can tap the button or place a board and then read speeds, capsule height and button state. The
 * constructor creates the objects and wires the components to each other by hand. Crouch button,
 * ladder and ray all refer to the same body and the same button, so a change made by one is
 * visible to the others.
 */
#pragma once
// The player level with the crouch button's behaviour, the sound bank, the ladder and the tilt-wall
// ray on it, and a climb button and a climb sound.
#include "engine/render/image.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphic.h"
#include "game/core/names.h"
#include "game/player/climb_ray.h"
#include "game/player/player_climb_ladder.h"
#include "game/player/player_crawl.h"
#include "game/props/sound_effects.h"
#include "tests/game/player/player_fixture.h"

namespace moat::test {

class CrawlLevel : public PlayerLevel {
protected:
    CrawlLevel() {
        Scene::BuildScope scope(engine.scene());
        bodyObj->setTag("Player");
        head = make(names::kPlayerHead, bodyObj);
        head->transform().setLocalPosition({0, playerCrawl::kHeadStandY, 0});
        bank = make(names::kSoundBank, cam);
        auto* sfx = bank->addComponent<soundEffects>();
        sfx->hukaSig = clip("duck");
        sfx->stand = clip("rise");

        auto* anim = bodyObj->addComponent<Animation>();
        // The two clips move the capsule between 2.0 and 1.3 over 0.2 s, so a test has to run
        // longer than that after a tap, for example 0.3 s, before it reads the height.
        anim->addClip(ClipBuilder("PlayerHukarSig", 0.2f).once().property("CharacterController.height", {{0, 2.0f}, {0.2f, 1.3f}}));
        anim->addClip(ClipBuilder("PlayerReserSig", 0.2f).once().property("CharacterController.height", {{0, 1.3f}, {0.2f, 2.0f}}));

        image = crouch->addComponent<UIImage>();
        button = crouch->addComponent<Button>();
        crawl = crouch->addComponent<playerCrawl>();
        crawl->player = bodyObj;
        crawl->playerHead = head;
        crawl->soundHolder = bank;
        crawl->standTexture = standFace;
        crawl->crouchTexture = crouchFace;
        crawl->button = image;
        crawl->btn1 = button;

        climbBtn = make("climbButton");
        climbBtn->setActive(false);
        climbSnd = make("climbSound", cam);
        climbSnd->setActive(false);
        eye = make("eyeToLadder", cam);
        ladder = bodyObj->addComponent<PlayerclimbLadder>();
        ladder->chController = bodyObj;
        ladder->player = bodyObj;
        ladder->eyeToLadder = eye;
        ladder->climbButton = climbBtn;
        ladder->crouchButton = crouch;
        ladder->climbSound = climbSnd;

        seeRay = make(names::kSeeRay, cam);
        tilt = bodyObj->addComponent<climbRay>();
        tilt->SeeRay = seeRay;
        tilt->player = bodyObj;
        tilt->crouchButton = crouch;
        // Every layer except 2 and 8 can be hit.
        tilt->layerMask = ~((1u << 2) | (1u << 8));
    }

    // An upright board facing the player's start (he faces +z), `dist` ahead of the body, tagged.
    GameObject* board(const std::string& tag, float dist, float height = 6, float bottom = 0) {
        Scene::BuildScope scope(engine.scene());
        GameObject* o = make("board_" + tag);
        o->setTag(tag);
        // The board is 0.1 thick, so the extra 0.05 puts its near face exactly dist from z = 0:
        // for 0.5 the centre is at 0.55. With the default height of 6 and bottom 0 the centre is
        // at y = 3, which stands the board on the floor.
        o->transform().setPosition({0, bottom + height * 0.5f, dist + 0.05f});
        o->addComponent<BoxCollider>()->setSize({4, height, 0.1f});
        return o;
    }

    int plays(const std::string& name) { return played(name); }

    // Both images are empty; they are told apart by being two separate objects, which is enough to
    // see which face the button shows.
    ImagePtr standFace = std::make_shared<Image>();
    ImagePtr crouchFace = std::make_shared<Image>();
    GameObject *head, *bank, *climbBtn, *climbSnd, *eye, *seeRay;
    UIImage* image;
    Button* button;
    playerCrawl* crawl;
    PlayerclimbLadder* ladder;
    climbRay* tilt;
};

}  // namespace moat::test

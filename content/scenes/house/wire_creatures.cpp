#include "content/scenes/house/wire_creatures.h"

#include "content/assets/sounds/creature_sounds.h"
#include "content/assets/sounds/sound_bank.h"
#include "content/characters/characters.h"
#include "content/scenes/wiring.h"
#include "engine/app/engine.h"
#include "engine/audio/audio.h"
#include "engine/nav/nav_agent.h"
#include "engine/scene/gameobject.h"
#include "engine/scene/scene.h"
#include "game/enemies/moat_monster.h"
#include "game/player/fps_controller.h"

namespace moat::house {

namespace {

// The scene values of the moat monster: slower than a walking player on open ground.
constexpr float kMonsterWalk = 2, kMonsterHunt = 4.5f, kMonsterTurn = 3;

// A hidden object that sounds each time it is shown.
void soundOnShow(GameObject* o, AudioClipPtr clip, float pitch = 1) {
    if (!o) return;
    auto* src = o->getComponent<AudioSource>();
    if (!src) src = o->addComponent<AudioSource>();
    src->setClip(std::move(clip));
    src->setPitch(pitch);
    src->setSpatialBlend(1);
    src->setMinDistance(6);
    src->setMaxDistance(60);
    src->playOnAwake = true;
    o->setActive(false);
}

void wireMoatMonster(Scene& s) {
    Wiring w(s);
    GameObject* m = w.need("MoatMonster", "m");
    if (!m) return;
    auto part = [&](const char* name) { return characters::part(m, name); };
    auto* ai = m->addComponent<MoatMonsterControls>();
    ai->walkSpeed = kMonsterWalk;
    ai->huntingSpeed = kMonsterHunt;
    ai->speed = kMonsterTurn;
    ai->navComponent = m->getComponent<NavMeshAgent>();
    ai->animationHolder = part("animationHolder");
    ai->StartanimationHolder = part("StartanimationHolder");
    ai->player = w.need("Player", "player");
    ai->playerPos = w.need("Player", "playerPos");
    ai->nav1 = w.need("nav1", "nav1");
    ai->playerHukaKnapp = w.need("PlayerHukarSigButton", "playerHukaKnapp");
    ai->playerHukaKnappParent = w.need("playerHukaKnappParent", "playerHukaKnappParent");
    ai->BrimlaHuntMusicHolder = w.need("BrimlaHuntMusicHolder", "BrimlaHuntMusicHolder");
    ai->brimla = w.need("BrimlaParent", "brimla");
    ai->granpa = w.need("GranpaParent", "granpa");
    ai->wakeUpSound = part("wakeUpSound");
    ai->walkingSound = part("walkingSound");
    ai->getHitSound = part("getHitSound");

    if (GameObject* body = part("animationHolder")) {
        auto* steps = body->addComponent<MonsterFootsteps>();
        steps->footstepMonster = part("footstepMonster");
        steps->stepClips = {sounds::creature("monster_step")};
        steps->waterSplashSound = part("waterSplashSound");
        steps->attackPlayerSound = part("attackPlayerSound");
        steps->splashAttackSound = part("splashAttackSound");
        steps->player = w.need("Player", "player");
    }

    // Wading on the moat bed wakes it; the old people are told only once it has the player.
    if (GameObject* p = w.need("Player", "p"))
        if (auto* fps = p->getComponent<FPSControllerNEW>()) {
            Ref<MoatMonsterControls> monster = ai;
            fps->links.moatAlert = [monster] {
                if (MoatMonsterControls* c = monster.get()) c->huntPlayer = true;
            };
        }

    if (GameObject* t = w.need("MonsterTrigger", "t")) {
        t->addComponent<MonsterTrigger>()->monster = m;
        // Something thrown into the water here sounds.
        GameObject* call = s.createObject("CallMonsterSound", &t->transform());
        call->transform().setPosition({75, -2.5f, 12});
        soundOnShow(call, sounds::get("splash_big"), 0.7f);
        t->addComponent<CallMonsterTrigger>()->Sound = call;
    }
    if (GameObject* t = w.need("TriggerMonsterSplash", "t")) {
        auto* splash = t->addComponent<TriggerMonsterSplash>();
        GameObject* scare = w.need("MonsterSplash", "scare");
        splash->monster = scare;
        splash->monsterAnim = characters::part(scare, "monsterAnim");
        splash->MonsterPosition = w.need("MonsterPosition", "MonsterPosition");
        GameObject* sound = w.need("monsterSplashSound", "sound");
        soundOnShow(sound, sounds::get("splash_big"));
        splash->monsterSplashSound = sound;
    }
}

}  // namespace

void wireCreatures(Engine& engine) {
    Scene& scene = engine.scene();
    Scene::BuildScope scope(scene);
    wireMoatMonster(scene);
}

}  // namespace moat::house

#include "content/scenes/house/wire_crawl.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "content/assets/sounds/sound_bank.h"
#include "content/assets/sprites/sprites.h"
#include "content/prefabs/player_rig.h"
#include "content/scenes/wiring.h"
#include "engine/anim/animation.h"
#include "engine/core/engine.h"
#include "engine/audio/audio.h"
#include "engine/physics/colliders.h"
#include "engine/scene/gameobject.h"
#include "engine/scene/scene.h"
#include "engine/scene/transform.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphic.h"
#include "game/core/objects.h"
#include "game/player/climb_ray.h"
#include "game/player/crawl_volumes.h"
#include "game/player/fps_controller.h"
#include "game/player/player_climb_ladder.h"
#include "game/player/player_crawl.h"

namespace moat::house {

namespace {

// How long the body takes to go down and to come up: a quick duck, a slightly slower rise.
constexpr float kDuckSeconds = 0.25f;
constexpr float kRiseSeconds = 0.35f;

// The nearest object of that name to `from` (each ladder has its own set of volumes).
GameObject* nearest(Scene& scene, const char* name, Vec3 from) {
    GameObject* best = nullptr;
    float bestD = std::numeric_limits<float>::max();
    for (GameObject* o : scene.findAll(name)) {
        float d = glm::length(o->transform().position() - from);
        if (d < bestD) {
            bestD = d;
            best = o;
        }
    }
    return best;
}

void wireCrouch(Scene& scene, GameObject* body, GameObject* button) {
    Wiring w(scene);
    // The capsule's height between standing and crouching; the centre stays, so the body sinks.
    Animation* anim = animationOn(body);
    anim->addClip(ClipBuilder("PlayerHukarSig", kDuckSeconds)
                      .once()
                      .property("CharacterController.height", {{0, rig::kHeight}, {kDuckSeconds, rig::kCrouchHeight}})
                      .build());
    anim->addClip(ClipBuilder("PlayerReserSig", kRiseSeconds)
                      .once()
                      .property("CharacterController.height", {{0, rig::kCrouchHeight}, {kRiseSeconds, rig::kHeight}})
                      .build());

    auto* crawl = button->addComponent<playerCrawl>();
    crawl->player = body;
    crawl->playerHead = w.need("CameraShakeAnim", "playerHead");
    crawl->soundHolder = w.need("soundHolder", "soundHolder");
    // The face shows what a tap does: duck while standing, rise while down.
    crawl->standTexture = controlSprite("crouch");
    crawl->crouchTexture = controlSprite("stand");
    crawl->button = button->getComponent<UIImage>();
    crawl->btn1 = button->getComponent<Button>();

    // The controller's forced stand-up (a deadly landing) goes through the button.
    if (auto* fps = body->getComponent<FPSControllerNEW>()) {
        Ref<playerCrawl> c = crawl;
        fps->links.standUp = [c] {
            if (playerCrawl* p = c.get()) p->standUp();
        };
    }
}

// The rungs are drawn only, and the ladder ray looks out from the middle of the body, between the
// two rails: a face between the rails, tagged like them, is what it meets. It sits on the sight
// points' layer, which nothing touches, so the body stands and climbs against it unhindered.
void ladderFaces(Scene& scene) {
    std::vector<GameObject*> lefts;
    for (const auto& o : scene.objects()) {
        const std::string& n = o->name();
        if (n.size() > 5 && n.compare(n.size() - 5, 5, "RailL") == 0 && o->tag() == "ladder") lefts.push_back(o.get());
    }
    for (GameObject* left : lefts) {
        const std::string stem = left->name().substr(0, left->name().size() - 5);
        Transform* group = left->transform().parent();
        Transform* r = group ? group->find(stem + "RailR") : nullptr;
        GameObject* right = r ? &r->gameObject() : nullptr;
        auto* lb = left->getComponent<BoxCollider>();
        auto* rb = right ? right->getComponent<BoxCollider>() : nullptr;
        if (!lb || !rb) continue;
        const Vec3 lp = left->transform().position(), rp = right->transform().position();
        const Vec3 ls = lb->size(), rs = rb->size();
        const float x0 = std::min(lp.x, rp.x) + ls.x * 0.5f, x1 = std::max(lp.x, rp.x) - rs.x * 0.5f;
        if (x1 <= x0) continue;
        GameObject* face = scene.createObject(stem + "Face", group);
        face->setTag("ladder");
        face->setLayer(rig::kSightLayer);
        face->transform().setPosition({(x0 + x1) * 0.5f, lp.y, lp.z});
        face->addComponent<BoxCollider>()->setSize({x1 - x0, ls.y, 0.1f});
    }
}

void wireLadders(Scene& scene, GameObject* body, GameObject* crouch) {
    Wiring w(scene);
    GameObject* cam = w.need("Main Camera", "cam");
    GameObject* climbButton = w.need("climbButton", "climbButton");

    // The creak of the rungs, heard only while the body is moving up.
    GameObject* sound = scene.createObject("climbSound", cam ? &cam->transform() : nullptr);
    auto* src = sound->addComponent<AudioSource>();
    src->setClip(sounds::get("door_creak"));
    src->setLoop(true);
    src->setVolume(0.35f);
    src->setPitch(1.6f);
    src->setSpatialBlend(0);
    src->playOnAwake = true;
    sound->setActive(false);

    auto* ladder = body->addComponent<PlayerclimbLadder>();
    ladder->chController = body;
    ladder->player = body;
    ladder->eyeToLadder = w.need("eyeToLadder", "eyeToLadder");
    ladder->climbButton = climbButton;
    ladder->crouchButton = crouch;
    ladder->climbSound = sound;
    // 2.5 units a second up, 2 a second off the top.
    ladder->climbingSpeed = 0.4f;
    ladder->walkOffLadderSpeed = 0.5f;
    if (climbButton) {
        if (auto* b = climbButton->getComponent<Button>()) {
            Ref<PlayerclimbLadder> l = ladder;
            b->onClick.addListener(ladder, [l] {
                if (PlayerclimbLadder* p = l.get()) p->climbButtonPressed();
            });
        }
    }

    // Each ladder's top volume is live only once he has come to its foot, and goes when he walks
    // away from the top.
    for (GameObject* up : scene.findAll("UpFromLadder")) {
        up->addComponent<UpFromLadder>()->player = body;
        up->setActive(false);
    }
    for (GameObject* v : scene.findAll("climbLadder")) v->addComponent<climbLadder>()->player = body;
    for (GameObject* v : scene.findAll("DownFromLadder")) {
        auto* d = v->addComponent<DownFromLadder>();
        d->player = body;
        d->ladderTrigger1 = nearest(scene, "UpFromLadder", v->transform().position());
    }
    for (GameObject* v : scene.findAll("LeaveLadder")) {
        auto* l = v->addComponent<LeaveLadder>();
        l->player = body;
        l->ladderTrigger1 = nearest(scene, "UpFromLadder", v->transform().position());
    }
}

}  // namespace

void wireCrawl(Engine& engine) {
    Scene& scene = engine.scene();
    Wiring w(scene);
    Scene::BuildScope scope(scene);
    GameObject* body = w.need("Player", "body");
    GameObject* crouch = w.need("PlayerHukarSigButton", "crouch");
    if (!body || !crouch) return;

    wireCrouch(scene, body, crouch);

    // The tilt-wall ray looks out from the eye; it sees everything solid but the player himself.
    auto* tilt = body->addComponent<climbRay>();
    tilt->SeeRay = w.need("SeeRay", "SeeRay");
    tilt->player = body;
    tilt->crouchButton = crouch;
    tilt->layerMask = kDefaultRaycastLayers & ~(1u << rig::kPlayerLayer) & ~(1u << rig::kSightLayer);

    GameObject* brimla = w.need("BrimlaParent", "brimla");
    GameObject* eyes = w.need("BrimlaEyes", "eyes");
    for (GameObject* v : scene.findAll("hideCrouchButton")) v->addComponent<hideCrouchButton>()->crouchButton = crouch;
    for (GameObject* v : scene.findAll("crawlHoleTrigger")) {
        auto* c = v->addComponent<crawlHoleTrigger>();
        c->brimla = brimla;
        c->brimlaEyes = eyes;
        c->crouchButton = crouch;
    }
    for (GameObject* v : scene.findAll("crawlVentilTrumma")) {
        auto* c = v->addComponent<crawlVentilTrumma>();
        c->brimla = brimla;
        c->brimlaEyes = eyes;
        c->crouchButton = crouch;
    }

    ladderFaces(scene);
    wireLadders(scene, body, crouch);
}

}  // namespace moat::house

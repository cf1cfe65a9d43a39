/*
 * Puts the behaviours for hints, warnings and small props on objects the house has already built.
 * The entry point at the bottom opens a build scope and runs nine steps in turn; each looks its
 * objects up by name, adds a component and points its fields at other objects, so nearly all the
 * effects come later, when those components run. The steps share only the scene. The inventory
 * must already sit on the GameController with its teddy template set, or the teddy's fade is left
 * out. The growl and the diary pages are not loaded but computed here, from noise, tones and
 * pixels.
 */
#include "content/scenes/house/wire_hints.h"

#include <string>
#include <utility>
#include <vector>

#include "content/assets/sounds/synth.h"
#include "content/scenes/wiring.h"
#include "engine/core/engine.h"
#include "engine/audio/audio.h"
#include "engine/physics/colliders.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/scene/gameobject.h"
#include "engine/scene/scene.h"
#include "engine/ui/ui.h"
#include "game/items/inventory_system.h"
#include "game/props/bastu_trigger.h"
#include "game/props/collision_filters.h"
#include "game/props/destroy_mot_dec.h"
#include "game/props/disable_text.h"
#include "game/props/fireplace_timer.h"
#include "game/props/hide_darkness.h"
#include "game/props/hide_not_touch_trigger.h"
#include "game/props/note_changing.h"
#include "game/props/self_disable.h"
#include "game/props/skull_trigger.h"
#include "game/props/teddy_fades.h"
#include "game/props/teddy_in_vagga.h"
#include "game/props/text_inactivate.h"
#include "game/props/trigger_bastu.h"
#include "game/props/water_moving.h"

namespace moat::house {

namespace {

// The moat warning hides itself after this long (the remark that shows it puts nothing away).
constexpr float kMoatWarningSeconds = 4.0f;

// The hints of the list, by field, and the HUD object that is each one.
struct Named {
    // A pointer to member, so one loop can fill many different fields: texts->*n.field picks the
    // slot for each row.
    Ref<GameObject> disableText::*field;
    const char* object;
};

// The string must match the HUD object exactly, and it is not always the field's name:
// needShedKeyText is filled from "NeedShedKeyText", with a capital N. Renaming an object in the
// HUD means changing its row here.
const Named kHintObjects[] = {
    {&disableText::nothingToUnlockText, "nothingToUnlockText"},
    {&disableText::NeedBridgeCrankText, "NeedBridgeCrankText"},
    {&disableText::ItNotWorkText, "ItNotWorkText"},
    {&disableText::NeedFuseText, "NeedFuseText"},
    {&disableText::NeedFirewoodText, "NeedFirewoodText"},
    {&disableText::NeedMatchesText, "NeedMatchesText"},
    {&disableText::NeedSafekeyText, "NeedSafekeyText"},
    {&disableText::CantCarryMoreText, "CantCarryMoreText"},
    {&disableText::shotgunLoadedText, "shotgunLoadedText"},
    {&disableText::needShotgunText, "needShotgunText"},
    {&disableText::needShedKeyText, "NeedShedKeyText"},
    {&disableText::needPadlockKeyText, "NeedPadlockKeyText"},
    {&disableText::someKindOfPedestal, "someKindOfPedestal"},
    {&disableText::needsToBeHeavier, "needsToBeHeavier"},
    {&disableText::somethingMissingHere, "somethingMissingHere"},
    {&disableText::gencableInPlaceGlow, "gencableInPlaceGlow"},
    {&disableText::cantStartGenYet, "cantStartGenYet"},
    {&disableText::YouCanCutThingsText, "YouCanCutThingsText"},
    {&disableText::barrelFullWaterText, "barrelFullWaterText"},
    {&disableText::VaseFullWaterText, "VaseFullWaterText"},
    {&disableText::NoElectricityText, "NoElectricityText"},
    {&disableText::DisgustingWaterText, "DisgustingWaterText"},
    {&disableText::OldCribText, "OldCribText"},
    {&disableText::NeedWeaponKeyText, "NeedWeaponKeyText"},
    {&disableText::firewoodInPlaceGlow, "firewoodInPlaceGlow"},
};

// The hints of this house's own additions (the car parts, the crowbar, the well crank, what a locked
// door or the gate says when tried), where the HUD has them.
const char* const kMoreHints[] = {"NeedCarPartText", "NeedFuelText",   "NeedCrowbarText", "NeedWellCrankText",
                                  "doorIsLockedText", "ventHintText", "HoldToPickLockText"};

// Filled in the same way as the hints, but kept as a separate table. Here too the names can part:
// FuseText takes "gatefuseText".
const Named kNameObjects[] = {
    {&disableText::FuseText, "gatefuseText"},         {&disableText::ShotgunText, "shotgunText"},
    {&disableText::TeddyText, "teddyText"},           {&disableText::MatchesText, "matchesText"},
    {&disableText::firewoodText, "firewoodText"},     {&disableText::bridgecrankText, "bridgecrankText"},
    {&disableText::plankaText, "plankaText"},         {&disableText::safekeyText, "safekeyText"},
    {&disableText::slingshotText, "slingshotText"},   {&disableText::stoneText, "stoneText"},
    {&disableText::ammoText, "ammoText"},             {&disableText::vasText, "vasText"},
    {&disableText::shedkeyText, "shedkeyText"},       {&disableText::padlockkeyText, "padlockkeyText"},
    {&disableText::gencableText, "gencableText"},     {&disableText::coconutText, "coconutText"},
    {&disableText::weaponkeyText, "weaponkeyText"},
};

// These have no row of their own above, so they go into a list. One that isn't found is left out
// and the later ones move up, so a place in that list does not identify a text.
const char* const kMoreNames[] = {"lockpickText", "wellcrankText", "carbatteryText", "topplockText", "sparkplugText",
                                   "fuelcanText",  "crowbarText",   "CarKeyText"};

// A low, wet growl from the moat: two falling tones over rumbling noise.
AudioClipPtr moatGrowl() {
    synth::Rng rng = synth::Rng::forName("moatGrowl");
    const double len = 2.2;
    synth::Buffer b = synth::silence(len);
    auto env = [](float u) { return synth::arEnv(u, 0.15f, 0.9f, 1.0f); };
    // The second tone runs about an octave above the first: twice 70 and 48 would be 140 and 96,
    // and it goes from 141 to 97. Being 1 off at both ends, it beats slowly against the low tone
    // instead of blending into it.
    synth::addSweep(b, 0, len, 70, 48, 0.5f, env);
    synth::addSweep(b, 0, len, 141, 97, 0.25f, env);
    // Made exactly as long as the tone buffer, so that both cover the same 2.2 s when they are
    // mixed from the start.
    synth::Buffer rumble = synth::brownNoise(rng, b.size());
    synth::lowpass(rumble, 220);
    // The envelope wants a position from 0 to 1, so the sample index is divided by the length. The
    // noise is shaped before mixing because it has its own rise and fall, apart from that of the
    // tones.
    for (size_t i = 0; i < rumble.size(); i++)
        rumble[i] *= synth::arEnv(static_cast<float>(i) / static_cast<float>(rumble.size()), 0.1f, 0.8f, 1.0f);
    synth::mixInto(b, rumble, 0, 0.6f);
    synth::saturate(b, 1.5f);
    // Comes last, so the final level is set by this 0.8 and not by how loud the mix and the
    // saturation left it.
    synth::normalize(b, 0.8f);
    return makeClip("moatGrowl", std::move(b), synth::kRate);
}

void wireHintTexts(Scene& scene) {
    Wiring w(scene);
    GameObject* gc = w.need("GameController", "gc");
    auto* texts = gc->addComponent<disableText>();
    // Whatever the lookup gives is stored, so a hint the HUD lacks leaves its field empty. The
    // lists below skip such a miss instead.
    for (const Named& n : kHintObjects) texts->*n.field = w.need(n.object, n.object);
    for (const char* name : kMoreHints)
        if (GameObject* o = w.need(name, name)) texts->moreHints.push_back(o);
    for (const Named& n : kNameObjects) texts->*n.field = w.need(n.object, n.object);
    for (const char* name : kMoreNames)
        if (GameObject* o = w.need(name, name)) texts->moreNames.push_back(o);
    texts->somethingInsideCoconut = w.need("somethingInsideCoconut", "somethingInsideCoconut");
    texts->VorthessaGoneText = w.need("VorthessaGoneText", "VorthessaGoneText");

    // The moat warning: a growl heard at the ear, then the words; both put themselves away.
    GameObject* growl = scene.createObject("monsterSound", &gc->transform());
    auto* src = growl->addComponent<AudioSource>();
    src->setClip(moatGrowl());
    // The sound is tied to the object waking: it is put to sleep just below, and switching it on
    // later is what starts the growl.
    src->playOnAwake = true;
    growl->setActive(false);
    texts->monsterSound = growl;
    texts->itsTooDangerous = w.need("itsTooDangerous", "itsTooDangerous");
    // Both get the same 4 s. The growl lasts 2.2 s, so it ends before its object is hidden. The
    // get() is needed because the braces must hold plain pointers of one type.
    for (GameObject* o : {growl, texts->itsTooDangerous.get()})
        if (o) o->addComponent<disableScript>()->time = kMoatWarningSeconds;
}

// The garage's text sinks from a holder at the hint spot, so its rest height lands where the hints
// stand.
void wireNeedToGetOut(Scene& scene) {
    Wiring w(scene);
    GameObject* text = w.need("needToGetOutText", "text");
    GameObject* volume = w.need("NeedToGetOuttrigger", "volume");
    if (!text || !volume) return;
    auto* rect = text->getComponent<RectTransform>();
    GameObject* parent = &text->transform().parent()->gameObject();
    // The spot and the parent are read before anything moves, since the steps below overwrite the
    // text's position and hang it under the holder.
    const Vec2 spot = rect->anchoredPosition;
    // The holder stands the rest height below the old spot and the text rests that much above the
    // holder, so the two cancel out. With a rest height of 50 and a spot at 200, the holder is at
    // 150 and the text comes to rest at 200 again.
    GameObject* holder = createUIRect(scene, "needToGetOutTextHolder", parent, rect->anchorMin,
                                      spot - Vec2(0, TextInactivate::kRestHeight), {0, 0});
    text->transform().setParent(&holder->transform(), false);
    // The holder has no size, so an anchor at its middle is simply the holder's own point, and the
    // text's offset is counted from there.
    rect->anchorMin = rect->anchorMax = {0.5f, 0.5f};
    rect->anchoredPosition = {0, TextInactivate::kRestHeight};
    text->addComponent<TextInactivate>();
    volume->addComponent<NeedToGetOuttrigger>()->needToGetOutText = text;
}

void wireHidingVolumes(Scene& scene) {
    Wiring w(scene);
    GameObject* brimla = w.need("BrimlaParent", "brimla");
    GameObject* eyes = w.need("BrimlaEyes", "eyes");
    // There may be several dark places, or none, so all are gathered by name and each gets the
    // eyes. The two volumes below are single and take the old woman's parent object instead.
    for (GameObject* dark : scene.findAll("HideDarkness")) dark->addComponent<HideDarkness>()->brimlaEye = eyes;
    if (GameObject* hole = w.need("hideNotTouchTrigger", "hole")) hole->addComponent<hideNotTouchTrigger>()->brimla = brimla;
    if (GameObject* sauna = w.need("BastuTrigger", "sauna")) sauna->addComponent<BastuTrigger>()->brimla = brimla;
}

// The sauna's steam: a slow grey plume that shows from the doorway in and puts itself away after
// 30 s; the volume outside the door puts it away at once.
void wireSauna(Scene& scene) {
    Wiring w(scene);
    GameObject* steam = w.need("bastuSteam", "steam");
    // Without the steam neither volume below is wired, as both would have nothing to switch.
    if (!steam) return;
    auto* ps = steam->addComponent<ParticleSystem>();
    ps->loop = true;
    ps->playOnAwake = true;
    ps->duration = 4;
    ps->startLifetime = 5;
    ps->startSpeed = 0.35f;
    ps->startSize = 0.9f;
    ps->endSizeFactor = 3.0f;
    // Nine puffs a second, each living 5 s, keep about 45 in the air once the plume is full.
    // Raising either number raises the drawing cost in proportion.
    ps->rateOverTime = 9;
    ps->coneAngle = 40;
    ps->shapeRadius = 1.6f;
    ps->gravityModifier = -0.01f;
    ps->startColor = {0.78f, 0.80f, 0.82f, 0.22f};
    // Each puff starts clear, is at its fullest a fifth of the way through its life (1 s of 5) and
    // thins to nothing, so none pops in or out.
    ps->colorOverLifetime = {{0, {1, 1, 1, 0}}, {0.2f, {1, 1, 1, 1}}, {1, {1, 1, 1, 0}}};
    steam->addComponent<SteamTimer>();
    // Asleep from the start; the two volumes below share this one object.
    steam->setActive(false);
    if (GameObject* on = w.need("TriggerBastuOn", "on")) on->addComponent<TriggerBastuOn>()->bastuSteam = steam;
    if (GameObject* off = w.need("TriggerBastuOff", "off")) off->addComponent<TriggerBastuOff>()->bastuSteam = steam;
}

// The skull waits on the shelf's lip, held until the player passes below; let go, it rolls off.
void wireSkull(Scene& scene) {
    Wiring w(scene);
    GameObject* skull = w.need("Skull", "skull");
    GameObject* volume = w.need("skullTrigger", "volume");
    // Both are needed: a skull with no volume to release it stays as it was placed, with no body
    // added.
    if (!skull || !volume) return;
    // Its centre just past the shelf's room-side (west) face at x 14.2, resting on the shelf's top.
    Vec3 p = skull->transform().position();
    p.x = 14.15f;
    skull->transform().setPosition(p);
    auto* rb = skull->getComponent<Rigidbody>();
    if (!rb) rb = skull->addComponent<Rigidbody>();
    // With its centre past the edge it would topple at once under gravity; being kinematic holds
    // it there until it is let go.
    rb->setIsKinematic(true);
    volume->addComponent<skullTrigger>()->skull = skull;
}

// The teddy's drop template fades out once the niche has it; the copy is made of parts, and its model
// root is what loses its colour.
void wireTeddyFade(Scene& scene) {
    Wiring w(scene);
    GameObject* gc = w.need("GameController", "gc");
    auto* inv = gc ? gc->getComponent<InventorySystem>() : nullptr;
    // Needs the inventory to be in place already, with a teddy template to wrap.
    if (!inv || !inv->newteddy) return;
    // A copy of the old template, which the new one captures by value. Building from inv->newteddy
    // inside the lambda would call the lambda itself without end, since that field is replaced
    // below.
    Prefab plain = inv->newteddy;
    Prefab fading{plain.name, [plain](Scene& s) {
                      GameObject* o = plain.build(s);
                      // Guards against a second fade on the same copy, for instance when a
                      // template that already fades is wrapped again.
                      if (o && !o->getComponent<teddyFades>()) {
                          auto* f = o->addComponent<teddyFades>();
                          f->rend = o->getComponentInChildren<MeshRenderer>(true);
                          Transform* model = o->transform().find("teddyModel");
                          // A teddy with no "teddyModel" child fades as a whole.
                          f->teddyTexture = model ? &model->gameObject() : o;
                      }
                      return o;
                  }};
    inv->newteddy = fading;
    // The name is unchanged, and both the inventory's field and the scene are given the fading
    // template.
    scene.addPrefab(fading);
}

// The crib niche banishes the third enemy; her going shows as a puff of dark smoke over the crib.
void wireNiche(Scene& scene) {
    Wiring w(scene);
    GameObject* niche = w.need("teddyInVagga", "niche");
    if (!niche) return;
    auto* t = niche->addComponent<teddyInVagga>();
    t->vorthessa = w.need("Vorthessa", "vorthessa");
    t->player = w.need("Player", "player");
    if (GameObject* smoke = w.need("vorthessaSmoke", "smoke")) {
        auto* ps = smoke->getComponent<ParticleSystem>();
        if (!ps) ps = smoke->addComponent<ParticleSystem>();
        // One puff only: 2.5 s at 24 a second makes about 60 wisps, and the last is gone some 6 s
        // after the start (2.5 + 3.5).
        ps->loop = false;
        ps->playOnAwake = true;
        ps->duration = 2.5f;
        ps->startLifetime = 3.5f;
        ps->startSpeed = 0.5f;
        ps->startSize = 0.5f;
        ps->endSizeFactor = 4.0f;
        ps->rateOverTime = 24;
        ps->coneAngle = 35;
        ps->shapeRadius = 0.5f;
        ps->gravityModifier = -0.02f;
        ps->startColor = {0.10f, 0.09f, 0.09f, 0.7f};
        ps->colorOverLifetime = {{0, {1, 1, 1, 0}}, {0.15f, {1, 1, 1, 1}}, {1, {1, 1, 1, 0}}};
        t->vorthessaSmoke = smoke;
    }
}

// Three independent bodies of water: the moat's volume, the moat's visible surface and the well.
// Missing one does not stop the others.
void wireWater(Scene& scene) {
    Wiring w(scene);
    if (GameObject* holder = w.need("WaterTrigger", "holder")) {
        auto* t = holder->addComponent<WaterTrigger>();
        t->water = w.need("VallgravWater", "water");
        t->player = w.need("Player", "player");
    }
    if (GameObject* surface = w.need("MoatWaterSurface", "surface")) {
        // The surface may be made of several pieces, sleeping ones included. All scroll at the
        // same speed, so they drift alike.
        for (MeshRenderer* r : surface->getComponentsInChildren<MeshRenderer>(true)) {
            auto* m = r->gameObject().addComponent<waterMoving>();
            m->Scrollx = 0.02f;
            m->Scrolly = 0.01f;
        }
    }
    if (GameObject* well = w.need("Well", "well")) {
        // The behaviour sits on the well but works on the mesh of its "Water" child; a well
        // without that child is left still.
        if (Transform* water = well->transform().find("Water")) {
            auto* wm = well->addComponent<WaterMovement>();
            wm->waterSurface = water->gameObject().getComponent<MeshRenderer>();
        }
    }
}

// Four pages of the diary in faded ink: lines of writing, each page its own length and a mark of
// its own.
ImagePtr notePage(int n) {
    // Expects n from 1 to 4. The pixels are rows of 64, four bytes each, so pixel (x, y) starts at
    // (y * 64 + x) * 4.
    auto img = std::make_shared<Image>();
    img->name = "Note" + std::to_string(n);
    img->width = img->height = 64;
    img->rgba.assign(64 * 64 * 4, 0);
    // Named after the page, so each page draws from its own generator.
    synth::Rng rng = synth::Rng::forName(img->name);
    for (int y = 0; y < 64; y++) {
        for (int x = 0; x < 64; x++) {
            uint8_t* p = &img->rgba[(y * 64 + x) * 4];
            p[0] = 206, p[1] = 194, p[2] = 168, p[3] = 255;
        }
    }
    const int lines = 6 + 2 * n;
    for (int l = 0; l < lines; l++) {
        const int y = 6 + l * (52 / lines);
        // The ragged right edge: a line stops up to 18 pixels short of column 56.
        const int end = 56 - static_cast<int>(rng.uniform() * 18.0f);
        for (int x = 6; x < end; x++) {
            if (rng.uniform() < 0.25f) continue;  // gaps between words
            uint8_t* p = &img->rgba[(y * 64 + x) * 4];
            // Only the colour changes; the opacity stays at the 255 of the paper fill.
            p[0] = 70, p[1] = 52, p[2] = 40;
        }
    }
    // The page's own mark: a blot in a different corner of each.
    const int cx = (n % 2) ? 12 : 52, cy = (n > 2) ? 54 : 10;
    // A square of 7 by 7, centred at (12, 10) on page 1, (52, 10) on page 2, (12, 54) on page 3
    // and (52, 54) on page 4. It stays at least 6 pixels inside the image, so no bounds test is
    // needed; moving the centres nearer than 3 to an edge would need one.
    for (int y = cy - 3; y <= cy + 3; y++)
        for (int x = cx - 3; x <= cx + 3; x++) {
            uint8_t* p = &img->rgba[(y * 64 + x) * 4];
            p[0] = 110, p[1] = 24, p[2] = 20;
        }
    return img;
}

void wireSmallProps(Scene& scene) {
    Wiring w(scene);
    if (GameObject* page = w.need("DiaryPage", "page")) {
        auto* n = page->addComponent<NoteChanging>();
        n->Note1 = notePage(1);
        n->Note2 = notePage(2);
        n->Note3 = notePage(3);
        n->Note4 = notePage(4);
        n->rend = page->getComponent<MeshRenderer>();
    }
    if (GameObject* fire = w.need("FireplaceHolder", "fire")) {
        auto* t = fire->addComponent<FireplaceTimer>();
        t->Fire = w.need("Fire", "Fire");
        t->Crow = w.need("CrowParent", "Crow");
    }
    if (GameObject* md = w.need("MD1", "md")) {
        auto* d = md->addComponent<DestroyMotDec>();
        // Both children are optional here: one that isn't found leaves its field unset.
        if (Transform* dec = md->transform().find("Dec")) d->Dec = &dec->gameObject();
        if (Transform* broken = md->transform().find("BrokenDec")) d->BrokenDec = &broken->gameObject();
    }
}

}  // namespace

// The scope is held until the last step returns, so whatever the steps create is made inside it.
// No step reads what another one sets up, so a new one can go anywhere in the list.
void wireHints(Engine& engine) {
    Scene& scene = engine.scene();
    Scene::BuildScope scope(scene);
    wireHintTexts(scene);
    wireNeedToGetOut(scene);
    wireHidingVolumes(scene);
    wireSauna(scene);
    wireSkull(scene);
    wireTeddyFade(scene);
    wireNiche(scene);
    wireWater(scene);
    wireSmallProps(scene);
}

}  // namespace moat::house

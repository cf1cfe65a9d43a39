/*
 * Lets a press of the hand button use what the player holds on fixed places in the house, or gives
 * a hint when the needed item is missing. The constructor fills a table of rows, each tying an
 * object's name or tag to the items it needs and to callbacks for success and failure.
 * PickUpSystem::update() passes the aimed object to test(), which walks the rows in order, shows
 * the button and spends the press on the first row that stands. Progress lives in flags here, in
 * components on the game controller and in renamed or retagged scene objects, so one row's outcome
 * can open or close another.
 */
#include "game/items/places_of_use.h"

#include <string_view>

#include "engine/anim/animation.h"
#include "engine/audio/audio.h"
#include "engine/physics/colliders.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/gameobject.h"
#include "engine/scene/scene.h"
#include "engine/trace/trace.h"
#include "game/core/objects.h"
#include "game/items/pick_up_system.h"
#include "game/props/disable_text.h"
#include "game/props/fireplace_timer.h"
#include "game/world/machinery.h"

namespace moat {

namespace {

// Objects near or around a place of use on which the hand button must not show. test() applies
// this list after the rows, so it wins even over a row that has just shown the button.
constexpr std::string_view kBesideNames[] = {"Stolpe",  "CamMonitor",   "PL2_Fireplace.002", "Safe",
                                             "PedistalObjectHolder", "PedistalLucka", "Pedistal1", "Generator",
                                             "Giljotin", "Tunna", "WeaponLocker"};
// A door tagged innerdoorlocked keeps the button hidden. The shed row retags its door
// innerdoorclosed, which takes it off this list.
constexpr std::string_view kBesideTags[] = {"innerdoorlocked", "floor", "grus"};

const Vec4 kGreen{0.1f, 0.9f, 0.15f, 1};

}  // namespace

// Recolours every renderer found under the object. With glow the emission becomes 0.8 of the
// colour, so kGreen gives (0.08, 0.72, 0.12); without it the emission already set is left as it
// was, not cleared.
void setLookColour(GameObject& o, const Vec4& colour, bool glow) {
    for (MeshRenderer* r : o.getComponentsInChildren<MeshRenderer>(true)) {
        Material& m = r->material();
        m.color = colour;
        if (glow) m.emission = Vec3(colour) * 0.8f;
    }
}

// The colour goes back to white along with the new texture, so a tint set earlier, for instance by
// setLookColour(), does not stay on the picture.
void setLookTexture(GameObject& o, const ImagePtr& texture) {
    for (MeshRenderer* r : o.getComponentsInChildren<MeshRenderer>(true)) {
        Material& m = r->material();
        m.mainTexture = texture;
        m.color = {1, 1, 1, 1};
    }
}

// ---- Use ------------------------------------------------------------------------------------------

void PlacesOfUse::Use::consume(Item it, const Ref<GameObject>& placed) {
    // The drop button goes even when there is no inventory, since it belongs to PickUpSystem.
    // Slots are indexed by the Item value, so the slot table and the enum must keep the same
    // order.
    show(pick.dropObjectButton, false);
    if (inv) {
        const InventorySystem::Slot& s = InventorySystem::slots()[static_cast<size_t>(it)];
        show(inv->*s.hand, false);
        inv->flag(it) = false;
    }
    show(placed, true);
}

// Closing the other hints first keeps a single hint on screen. newText() then tells disableText
// about the new one, as PickUpSystem::showHint() does for its own hints.
void PlacesOfUse::Use::hint(const Ref<GameObject>& text) {
    pick.closeTexts();
    show(text, true);
    if (GameObject* gc = places.gameController.get())
        if (auto* d = gc->getComponent<disableText>()) d->newText();
}

void PlacesOfUse::Use::sound(const AudioClipPtr& clip) {
    if (!clip) return;
    if (auto* src = places.getComponent<AudioSource>()) src->playOneShot(clip);
}

// Called by a use once it has worked, because test() shows the button and ring before it looks at
// the press.
void PlacesOfUse::Use::hideButton() {
    show(pick.pickUpButton, false);
    show(pick.mittenRing, false);
}

// ---- The table ------------------------------------------------------------------------------------

PlacesOfUse::PlacesOfUse() { houseRows(); }

// Rows are tested in the order they are added, so one added after construction comes behind the
// house's own. A row's callback must not add rows: test() is iterating over m_rows then, and
// push_back would invalidate its iterators.
void PlacesOfUse::addRow(Row row) { m_rows.push_back(std::move(row)); }

// Null when the controller object or the component is missing, so callers check the result before
// using it. The template's body is visible in this source file only, so it can be instantiated
// implicitly just from here.
template <class T>
T* PlacesOfUse::onController() const {
    GameObject* gc = gameController.get();
    return gc ? gc->getComponent<T>() : nullptr;
}

bool PlacesOfUse::besidePlace(const GameObject& hit) {
    for (std::string_view n : kBesideNames)
        if (hit.name() == n) return true;
    for (std::string_view t : kBesideTags)
        if (hit.compareTag(t)) return true;
    return false;
}

// Runs after PickUpSystem has dealt with items in the same frame. If an item was taken, the press
// is already spent, and the rows can then show the button but not act.
void PlacesOfUse::test(GameObject& hit, PickUpSystem& pick) {
    InventorySystem* inv = onController<InventorySystem>();
    // The reference hit cannot tell whether its object still exists; this Ref can, and it is
    // checked before each row and again before the final besidePlace() test.
    Ref<GameObject> alive = &hit;
    for (const Row& r : m_rows) {
        if (!alive) break;  // a row before destroyed what was aimed at
        // A name takes precedence: the tag is compared only when the row's name is empty, and a
        // row with neither matches nothing.
        const bool matches = !r.name.empty() ? hit.name() == r.name : (!r.tag.empty() && hit.compareTag(r.tag));
        // An empty stands means the place can always be used. One that returns false makes the row
        // invisible: no button, no hint, and the press stays available to later rows.
        if (!matches || (r.stands && !r.stands())) continue;
        show(pick.pickUpButton, true);
        show(pick.mittenRing, true);
        // While textBort is true, PickUpSystem::close() returns at once and would leave the button
        // just shown on screen. Clearing it lets close() hide the button again.
        if (r.clearsTextBort) pick.textBort = false;
        if (!pick.pickUp) continue;
        // Spent before the callbacks run and whether or not the needed item is held, so one press
        // drives at most one row.
        pick.pickUp = false;

        // The item given here is only a filler. It is replaced when a needed item is held, so a
        // callback may rely on u.item only in a row that lists needs, and only in its use branch.
        Use u{*this, pick, inv, hit, Item::gatefuse};
        // A row without needs counts as found and goes straight to its use. Otherwise the first
        // held item in the list wins, which is why the order of needs matters for the barrel.
        bool found = r.needs.empty();
        for (Item it : r.needs) {
            if (inv && inv->holding(it)) {
                u.item = it;
                found = true;
                break;
            }
        }
        // Copied before the callbacks, which may destroy the object or rename it: a shed lock is
        // still traced as ShedLock, not ShedLockOpen.
        const std::string place = hit.name();
        if (found) {
            if (r.use) r.use(u);
        } else if (r.otherwise) {
            r.otherwise(u);
        }
        // The used field says that the needs were met, not that anything changed. For the monitor
        // and the pedestals, which list no needs, it is true even when the press only brought up a
        // hint.
        trace().emit(TraceCat::Game, [&] {
            return TraceData()
                .field("event", "placeUse")
                .field("row", r.what)
                .field("place", place)
                .field("used", found);
        });
    }
    if (alive && besidePlace(hit)) {
        show(pick.pickUpButton, false);
        show(pick.mittenRing, false);
    }
}

// The callbacks capture this, so the component must stay at its address for as long as its rows
// exist; a copied or moved one would carry rows that still act on the old object.
void PlacesOfUse::houseRows() {
    auto hide = [](const Ref<GameObject>& o) { show(o, false); };

    // The bridge winch: the crank fits on, then turning it lowers the bridge.
    addRow({"bridgeCrank", "BridgeCrankColl", "", {}, {Item::bridgecrank}, false,
            [this](Use& u) {
                u.consume(Item::bridgecrank, bridgecrankInPlace);
                u.sound(PlaceObjects);
                // Destroyed last, because u.hit is a reference and nothing may touch it
                // afterwards. With the collider gone this row finds no match again, so it needs no
                // stands condition.
                scene().destroy(&u.hit);
            },
            [this](Use& u) { u.hint(u.pick.NeedBridgeCrankText); }});
    addRow({"bridgeDown", "BridgeCrankInPlace", "", [this] { return !bridgeIsDown; }, {}, false,
            [this](Use& u) {
                // Makes the stands condition above false, so the winch turns once and a later
                // press cannot restart the animations.
                bridgeIsDown = true;
                u.hideButton();
                if (GameObject* c = bridgecrankInPlace.get())
                    if (auto* a = c->getComponent<Animation>()) a->crossFade("BridgeCrankAnim");
                if (GameObject* b = bridge.get())
                    if (auto* a = b->getComponent<Animation>()) a->crossFade("BryggaNer");
                show(bridgeSound, true);
                show(bridgeCrankSound, true);
            },
            {}});
    // The gate's fuse box.
    addRow({"fuse", "FusePlaceColl", "", {}, {Item::gatefuse}, false,
            [this](Use& u) {
                u.consume(Item::gatefuse, gatefuseInPlace);
                // monitor() reads this flag; without it the button there answers only with
                // ItNotWorkText.
                fuseInPlace = true;
                u.hideButton();
                u.sound(PlaceObjects);
                scene().destroy(&u.hit);
            },
            [this](Use& u) { u.hint(u.pick.NeedFuseText); }});
    // The camera monitor's button: with the fuse in and the generator running it lets the gate go.
    // Once the gate is let go the button has done its work: pressing it again would swing a gate the
    // player has opened back to ajar.
    addRow({"monitor", "CamMonitorButton", "", [this] { return !gateOpenedByMonitor; }, {}, false,
            [this](Use& u) { monitor(u); }, {}});
    // The hearth: firewood laid, then lit with the matches (which stay in the hand).
    addRow({"firewood", "FirewoodPlaceColl", "", {}, {Item::firewood}, false,
            [this, hide](Use& u) {
                u.consume(Item::firewood, firewoodInPlace);
                u.hideButton();
                hide(firewoodInPlaceGlow);
                u.sound(PlaceObjects);
                scene().destroy(&u.hit);
            },
            [this](Use& u) {
                u.hint(u.pick.NeedFirewoodText);
                show(firewoodInPlaceGlow, true);
            }});
    // Nothing is consumed and no condition closes this row, so pressing again with the matches
    // repeats the same steps and the sound.
    addRow({"lightFire", "FirewoodInPlace", "", {}, {Item::matches}, false,
            [this](Use& u) {
                if (GameObject* h = FireplaceHolder.get())
                    if (auto* f = h->getComponent<FireplaceTimer>()) f->fireIsStarted = true;
                show(Fire, true);
                show(Crow, false);
                u.sound(LightFireSound);
            },
            [this](Use& u) { u.hint(u.pick.NeedMatchesText); }});
    // The bedroom safe: its key turns in the lock and the door can be opened half a second later.
    // While the key turns the safe is no place to try another key.
    addRow({"safeKey", "Safedoor", "", [this] { return !(safekeyInPlace && safekeyInPlace->activeSelf()); },
            {Item::safekey}, false,
            [this](Use& u) {
                u.consume(Item::safekey, safekeyInPlace);
                u.hideButton();
                u.sound(PlaceObjects);
                if (u.inv) u.inv->safeUnlocked();
            },
            [this](Use& u) {
                u.hint(u.pick.NeedSafekeyText);
                u.sound(safeLockedLjud);
            }});
    // The shed's padlock drops off and the door is merely closed; the key stays in the hand.
    addRow({"shedLock", "ShedLock", "", {}, {Item::shedkey}, false,
            [this](Use& u) {
                u.hideButton();
                u.sound(PlaceObjects);
                if (auto* rb = u.hit.getComponent<Rigidbody>()) rb->setIsKinematic(false);
                // The new name no longer matches this row, so the opened lock stops offering the
                // button. The pedestal lock below is retired in the same way.
                u.hit.setName("ShedLockOpen");
                if (GameObject* d = shedDoor.get()) d->setTag("innerdoorclosed");
            },
            [this](Use& u) { u.hint(u.pick.NeedShedKeyText); }});
    // The pedestal hatch's padlock: the hatch can be opened with the door button.
    addRow({"pedestalLock", "PedistalLock", "", {}, {Item::padlockkey}, false,
            [this](Use& u) {
                u.hideButton();
                u.sound(PlaceObjects);
                if (auto* rb = u.hit.getComponent<Rigidbody>()) rb->setIsKinematic(false);
                u.hit.setName("PedistalLockOpen");
                // Besides opening the hatch to the door button, the new name takes it off
                // kBesideNames, where PedistalLucka keeps the hand button hidden.
                if (GameObject* l = pedistalLucka.get()) l->setName("PedistalLuckaUnlocked");
            },
            [this](Use& u) { u.hint(u.pick.NeedPadlockKeyText); }});
    pedestalRow("pedestal1", "PedColl1", Item::vas, 1);
    pedestalRow("pedestal2", "PedColl2", Item::vas2, 2);
    // The generator's socket: with the cable plugged in the generator can start.
    addRow({"cable", "GeneratorCable_InPlaceCollider", "", {}, {Item::gencable}, false,
            [this, hide](Use& u) {
                u.consume(Item::gencable, gencableInPlace);
                // Set on the same component whose generatorOn monitor() checks before it releases
                // the gate.
                if (auto* g = onController<generatorController>()) g->cableOK = true;
                u.hideButton();
                hide(gencableInPlaceGlow);
                u.sound(PlaceObjects);
                u.hit.setActive(false);
            },
            [](Use& u) {
                // hintTexts() does not list this text, so it is hidden by name before the new hint
                // appears.
                show(u.pick.cantStartGenYet, false);
                u.hint(u.pick.somethingMissingHere);
            }});
    // The guillotine's block: a coconut laid there waits for the blade.
    addRow({"coconut", "", "giljocutarea", {}, {Item::coconut}, true,
            [this](Use& u) {
                u.consume(Item::coconut, coconutInPlace);
                if (GameObject* t = giljotinTrigger.get())
                    if (auto* g = t->getComponent<moat::giljotinTrigger>()) g->coconutInPlace = true;
                u.hideButton();
                u.sound(PlaceObjects);
                u.hit.setActive(false);
            },
            [](Use& u) { u.hint(u.pick.YouCanCutThingsText); }});
    // The rain barrel fills a vase (vase 1 first when both could be meant).
    addRow({"barrel", "", "water", {}, {Item::vas, Item::vas2}, true,
            [this](Use& u) {
                u.hideButton();
                auto* p = onController<PedistalsController>();
                if (!p) return;
                // A reference into the controller, so the assignment below fills the vase itself.
                // pedestalRow() reads the same flag when that vase is set down.
                bool& water = u.item == Item::vas ? p->vas1Water : p->vas2Water;
                if (water) return;  // a full vase says nothing
                water = true;
                u.sound(waterFill);
                u.hint(u.pick.VaseFullWaterText);
            },
            [](Use& u) { u.hint(u.pick.barrelFullWaterText); }});
    // The moat: tried once with a vase, it warns the player off for good.
    addRow({"moatWater", "VallgravWater", "", [this] { return !haveCheckedWater; }, {Item::vas, Item::vas2}, true,
            [this](Use& u) {
                u.hideButton();
                if (auto* d = onController<disableText>()) d->waterFromVallgrav();
                // Set only when a vase was held. With empty hands the row stays open and the hint
                // comes at each press.
                haveCheckedWater = true;
            },
            [](Use& u) { u.hint(u.pick.DisgustingWaterText); }});
    // The crib rocks once, and never with the teddy in it.
    addRow({"crib", "Vagga", "",
            [this] { return !(teddyInVagga && teddyInVagga()) && !haveCheckedVagga; }, {}, true,
            [this](Use& u) {
                u.hideButton();
                haveCheckedVagga = true;
                if (auto* a = u.hit.getComponent<Animation>()) a->play("Vaggan");
                show(vaggaSound, true);
                u.hint(u.pick.OldCribText);
            },
            {}});
    // The weapon locker: its key opens it to the door button.
    addRow({"weaponKey", "WeaponDoor", "", {}, {Item::weaponkey}, false,
            [this](Use& u) {
                u.consume(Item::weaponkey, weaponKeyInPlace);
                u.hideButton();
                u.sound(PlaceObjects);
                if (GameObject* d = weaponDoor.get()) d->setName("WeapondoorUnlocked");
            },
            [this](Use& u) {
                u.hint(u.pick.NeedWeaponKeyText);
                u.sound(safeLockedLjud);
            }});
    // The well's socket takes the crank, and the winch can be wound.
    addRow({"wellCrank", "WellCrankColl", "", {}, {Item::wellcrank}, false,
            [this](Use& u) {
                u.consume(Item::wellcrank, vev);
                if (GameObject* h = brunnsVevScriptHolder.get())
                    if (auto* w = h->getComponent<playerVevar>()) w->vevInPlace = true;
                u.hideButton();
                u.sound(PlaceObjects);
                scene().destroy(&u.hit);
            },
            [this](Use& u) { u.hint(NeedWellCrankText); }});
}

// The row lists no needs because it looks at the hand itself: a press without the vase may have to
// stay silent. The collider is kept, since PickUpSystem::take() can lift the vase off again and
// clear its in-place flag.
void PlacesOfUse::pedestalRow(const char* what, const char* coll, Item vase, int which) {
    addRow({what, coll, "", {}, {}, false, [this, vase, which](Use& u) {
                auto* p = onController<PedistalsController>();
                bool noInPlace = false, noWater = false;  // a scene without the pedestals' controller
                bool& inPlace = !p ? noInPlace : which == 1 ? p->vas1InPlace : p->vas2InPlace;
                bool& water = !p ? noWater : which == 1 ? p->vas1Water : p->vas2Water;
                // True means nothing needs saying. Empty pedestal and no vase in hand:
                // someKindOfPedestal. Vase already standing and none in hand: silence. Dry vase
                // set down: tested becomes false and needsToBeHeavier shows. Filled vase set down:
                // silence.
                bool tested = inPlace;
                const Ref<GameObject>* hint = &u.pick.someKindOfPedestal;
                if (u.inv && u.inv->holding(vase)) {
                    u.hideButton();
                    u.inv->flag(vase) = false;
                    inPlace = true;
                    const InventorySystem::Slot& s = InventorySystem::slots()[static_cast<size_t>(vase)];
                    show(u.inv->*s.hand, false);
                    show(which == 1 ? vas1InPlace : vas2InPlace, true);
                    show(u.pick.dropObjectButton, false);
                    u.sound(PlaceObjects);
                    tested = water;
                    hint = &u.pick.needsToBeHeavier;
                }
                if (!tested) u.hint(*hint);
            },
            {}});
}

// The button moves and clicks at each press, even a refused one. The fuse is checked before the
// power, so with both missing the player sees ItNotWorkText, and with the fuse in but the
// generator off, NoElectricityText.
void PlacesOfUse::monitor(Use& u) {
    if (auto* a = u.hit.getComponent<Animation>()) a->play("PressCamButton");
    u.sound(buttonLjud);
    if (!fuseInPlace) {
        u.hint(u.pick.ItNotWorkText);
        return;
    }
    auto* g = onController<generatorController>();
    if (!g || !g->generatorOn) {
        u.hint(u.pick.NoElectricityText);
        return;
    }
    // Set only past both checks, so a refused press can be tried again; once set, the monitor row
    // no longer stands.
    gateOpenedByMonitor = true;
    u.hideButton();
    show(escapeStop, false);
    show(escapeTrigger, true);
    if (GameObject* l = Lamp.get()) setLookColour(*l, kGreen, true);
    if (GameObject* s = MonitorScreen.get()) setLookTexture(*s, gateOpenTexture);
    if (GameObject* gt = gate.get()) {
        if (auto* a = gt->getComponent<Animation>()) a->play("GrindOpenLittle");
        gt->setTag("gateclosed");
    }
    if (GameObject* l = gateLock.get())
        if (auto* a = l->getComponent<Animation>()) a->play("GrindUnLocked");
    // What the player sees now: the lamp's colour and the gate's state, read back from them.
    trace().emit(TraceCat::Game, [&] {
        TraceData d;
        d.field("event", "monitor");
        // Lamp and gate are both optional here: if one is missing, its fields are left out of the
        // trace rather than filled with defaults.
        if (GameObject* l = Lamp.get())
            if (auto* r = l->getComponentInChildren<MeshRenderer>(true); r && r->sharedMaterial()) {
                const Vec4 c = r->sharedMaterial()->color;
                d.field("lampR", c.r).field("lampG", c.g);
            }
        if (GameObject* gt = gate.get()) d.field("gate", gt->tag());
        return d;
    });
}

}  // namespace moat

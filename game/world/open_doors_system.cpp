#include "game/world/open_doors_system.h"

#include <array>
#include <cmath>
#include <string_view>

#include "engine/anim/animation.h"
#include "engine/audio/audio.h"
#include "engine/physics/physics.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/gameobject.h"
#include "engine/trace/trace.h"
#include "engine/ui/controls.h"
#include "game/core/objects.h"
#include "game/player/fps_controller.h"
#include "game/world/code_locks.h"
#include "game/world/doors.h"

namespace moat {

namespace {

// The tag rows that only play a clip on the object under the aim.
struct ClipRow {
    const char* tag;
    const char* clip;
};
constexpr std::array<ClipRow, 18> kClipRows{{
    {"innerdoorclosed", "HouseDoorOpen"},
    {"innerdooropen", "HouseDoorClose"},
    {"gardeclosed", "openGardedoor"},
    {"gardeopen", "closeGardedoor"},
    {"luckalclosed", "luckaLopen"},
    {"luckalopen", "luckaLclose"},
    {"luckarclosed", "luckaRopen"},
    {"luckaropen", "luckaRclose"},
    {"drawerInne", "lodaUt"},
    {"drawerUte", "lodaIn"},
    {"drawerLitenInne", "litenLodaUt"},
    {"drawerLitenUte", "litenLodaIn"},
    {"drawerHallInne", "lodaHallOut"},
    {"drawerHallUte", "lodaHallIn"},
    {"lodaoldinne", "lodaOldOut"},
    {"lodaoldute", "lodaOldIn"},
    // The two-door wardrobe, shut with the player inside: either leaf lets him out.
    {"garderobDoorV", "VgarderobDoorOpen"},
    {"garderobDoorH", "HgarderobDoorOpen"},
}};

const char* clipRowFor(std::string_view tag) {
    for (const ClipRow& r : kClipRows) {
        if (tag == r.tag) return r.clip;
    }
    return nullptr;
}

// What the press does to any other member of the door family at rest: its own tags say which of
// its own clips applies. This gives the player every door, cupboard and hatch of the house, the
// doors whose tags are written with capitals and the small door included.
enum class FamilyAction { None, Open, Close, Rattle };
FamilyAction familyAction(const DoorMember& d, std::string_view tag) {
    const DoorMemberSpec& s = d.spec();
    if (tag == doortag::kUntagged) return FamilyAction::None;
    std::string_view closed = s.useTagName ? std::string_view(d.tagName) : std::string_view(s.closedTag ? s.closedTag : "");
    if (!closed.empty() && tag == closed) return FamilyAction::Open;
    if (s.openTag && tag == s.openTag) return FamilyAction::Close;
    bool locked = tag == doortag::kInnerLocked || tag == doortag::kInnerLockedCap || (s.lockedTag && tag == s.lockedTag);
    if (locked && s.lockedClip) return FamilyAction::Rattle;
    return FamilyAction::None;
}

}  // namespace

void OpenDoorsSystem::press() {
    openTheDoor = true;
    playSound = false;
}

void OpenDoorsSystem::show() {
    moat::show(openDoorButton, true);
    buttonBort = false;
}

void OpenDoorsSystem::hide() {
    m_aimed = nullptr;
    // A press that found nothing to act on is dropped at once, even when the button was hidden
    // already: it must not wait for the next thing the aim comes to rest on.
    openTheDoor = false;
    if (buttonBort) return;
    buttonBort = true;
    moat::show(openDoorButton, false);
    openTheDoor = false;
}

bool OpenDoorsSystem::guarded() {
    if (playSound) return false;
    playSound = true;
    return true;
}

void OpenDoorsSystem::playOnce(const AudioClipPtr& clip) {
    if (!clip) return;
    if (AudioSource* src = getComponent<AudioSource>()) src->playOneShot(clip);
}

void OpenDoorsSystem::hint(const Ref<GameObject>& text) {
    if (!text) return;
    moat::show(text, true);
    if (links.newText) links.newText();
}

void OpenDoorsSystem::lockedHint(GameObject& door) {
    const bool firstDay = links.day && links.day() == 1;
    if (firstDay && !ventHintShown && ventHintText && &door == startRoomDoor.get()) {
        ventHintShown = true;
        hint(ventHintText);
        return;
    }
    hint(doorIsLockedText);
}

void OpenDoorsSystem::trace(const char* what, const GameObject& on) const {
    Behaviour::trace().emit(TraceCat::Game, [&] {
        return TraceData().field("event", "doorButton").field("action", what).field("target", on.name());
    });
}

void OpenDoorsSystem::update() {
    bool caught = false;
    if (GameObject* p = player.get()) {
        if (auto* fps = p->getComponent<FPSControllerNEW>()) caught = fps->playerCaught;
    }
    GameObject* origin = doorRay.get();
    if (playerTaken || caught || !origin) {
        hide();
        return;
    }
    Transform& t = origin->transform();
    std::optional<RaycastHit> hit =
        physics().raycast(t.position(), t.forward(), kRayLength, static_cast<LayerMask>(layerMask));
    if (!hit || !hit->gameObject) {
        if (!keepAim(t, kRayLength)) hide();
        return;
    }
    GameObject& target = *hit->gameObject;
    // A press is made for what is aimed at in the frame it arrives, and is used up there: it never
    // carries over to whatever the aim rests on next (a drawer beside a rattled door, a door a shelf
    // stops blocking while the player still looks at it).
    bool pressed = openTheDoor;
    bool matched = dispatch(target);
    GameObject* aimed = &target;
    // An untagged part of a bigger thing (a gate's leaf, a drawer's side, the piano lid's board)
    // answers for the thing it belongs to. A tagged part never does: a lock whose row stands down
    // (the lockpick found) must not become a rattle of its door.
    if (!matched && target.compareTag(doortag::kUntagged)) {
        if (Transform* up = target.transform().parent()) {
            aimed = &up->gameObject();
            matched = dispatch(*aimed);
        }
    }
    if (!matched) {
        if (!keepAim(t, hit->distance)) hide();
        return;
    }
    m_aimed = aimed;
    m_aimPoint = hit->point;
    if (pressed) openTheDoor = false;
}

bool OpenDoorsSystem::keepAim(const Transform& origin, float clearTo) {
    // A player pressed against a door has his eye inside its leaf or grazing its edge as the head
    // bobs, and the aim slips off it for a frame or two: the button would blink and a tap could miss.
    // The thing last aimed at keeps the button while its point is still in reach, nearly straight
    // ahead, and nothing else stands in front of it.
    GameObject* last = m_aimed.get();
    if (!last || !last->activeInHierarchy()) return false;
    const Vec3 to = m_aimPoint - origin.position();
    const float dist = glm::length(to);
    if (dist > kRayLength) return false;
    // Up against it (the eye in the leaf) any look keeps it: the door fills the view.
    if (dist > kKeepAimNear && glm::dot(to / dist, origin.forward()) < std::cos(glm::radians(kKeepAimDegrees))) return false;
    if (clearTo < dist - kKeepAimSlack) return false;
    const bool pressed = openTheDoor;
    if (!dispatch(*last)) return false;
    if (pressed) openTheDoor = false;
    return true;
}

bool OpenDoorsSystem::dispatch(GameObject& hit) {
    const std::string& tag = hit.tag();
    const std::string& name = hit.name();
    auto act = [&] { return openTheDoor; };

    // Inner doors, wardrobes, hatches and drawers: a clip by tag.
    if (const char* clip = clipRowFor(tag)) {
        show();
        if (act()) {
            playDoorClip(hit, clip);
            trace(clip, hit);
        }
        return true;
    }
    if (tag == doortag::kInnerLocked) {
        show();
        if (act() && guarded()) {
            playDoorClip(hit, doorclip::kHouseLocked);
            lockedHint(hit);
            trace(doorclip::kHouseLocked, hit);
        }
        return true;
    }
    if (tag == "lockpickcollider") {
        bool found = links.haveFoundLockpick && links.haveFoundLockpick();
        if (found) return false;  // the lockpick's own controls take over
        show();
        if (act() && guarded()) {
            auto* lock = hit.getComponent<lockHealth>();
            if (lock) lock->doorLocked();
            GameObject* door = lock ? lock->door.get() : nullptr;
            lockedHint(door ? *door : hit);
            trace("doorLocked", hit);
        }
        return true;
    }
    // Every other member of the door family, by its own tags and clips.
    if (DoorMember* d = hit.getComponent<DoorMember>()) {
        FamilyAction fa = familyAction(*d, tag);
        if (fa != FamilyAction::None) {
            show();
            if (fa == FamilyAction::Rattle) {
                if (act() && guarded()) {
                    playDoorClip(hit, d->spec().lockedClip);
                    lockedHint(hit);
                    trace(d->spec().lockedClip, hit);
                }
            } else if (act()) {
                const char* clip = fa == FamilyAction::Open ? d->spec().openClip : d->spec().closeClip;
                playDoorClip(hit, clip);
                trace(clip, hit);
            }
            return true;
        }
    }
    if (tag == "gateclosed") {
        show();
        if (act()) {
            playDoorClip(hit, "GrindOpenEscape");
            hit.setTag(doortag::kUntagged);
            moat::show(gateOpenSound, true);
            trace("GrindOpenEscape", hit);
        }
        return true;
    }
    if (tag == "crownest") {
        // A nest whose crow has been shot or burnt is only a nest.
        if ((Crow && !Crow->activeInHierarchy()) || (links.crowGone && links.crowGone())) return false;
        show();
        if (act()) {
            openTheDoor = false;
            if (links.crowPlayerSteal) links.crowPlayerSteal();
            startSequence(crowAttack(), "crowAttack");
            trace("crowAttack", hit);
        }
        return true;
    }
    if (tag == "giljotinspak") {
        show();
        if (act()) {
            openTheDoor = false;
            if (guarded()) {
                if (GameObject* g = Giljotin.get()) playDoorClip(*g, "giljotinOn");
                playOnce(giljotinLjud);
                moat::show(openDoorButton, false);
                hit.setTag(doortag::kUntagged);
                trace("giljotinOn", hit);
            }
        }
        return true;
    }
    if (name == "SafedoorUnlocked" || name == "WeapondoorUnlocked") {
        show();
        if (act()) {
            const char* clip = name == "SafedoorUnlocked" ? "safeDoorOpen" : "weaponDoorOpen";
            playDoorClip(hit, clip);
            playOnce(safeOpenLjud);
            hit.setName(doortag::kUntagged);
            trace(clip, hit);
        }
        return true;
    }
    if (name == "MathissButton" || name == "GarageDoorButton") {
        show();
        if (act()) {
            openTheDoor = false;
            moat::show(openDoorButton, false);
            bool noPower = prefs().getInt("DifficultyData") != 0 && !(links.generatorOn && links.generatorOn());
            bool lift = name == "MathissButton";
            if (noPower) {
                moat::show(NoElectricityText, true);
                if (links.newText) links.newText();
                trace("noElectricity", hit);
            } else if (lift) {
                if (links.pressHissButton) links.pressHissButton();
                trace("pressHissButton", hit);
            } else {
                if (GameObject* s = GarageShutter.get()) playDoorClip(*s, "ElectricDoorOpen");
                if (links.garagedoorOpen) links.garagedoorOpen();
                trace("ElectricDoorOpen", hit);
            }
            if (lift) {
                playDoorClip(hit, "KlickMathissButton");
                playOnce(klickButton);
            } else if (!noPower) {
                playOnce(klickButton);
                hit.setName(doortag::kUntagged);  // the shutter opens once
            }
        }
        return true;
    }
    if (name == "PedistalLucka") {
        show();
        if (act()) {
            openTheDoor = false;
            moat::show(openDoorButton, false);
            playOnce(lockedLjud);
            trace("locked", hit);
        }
        return true;
    }
    if (name == "PedistalLuckaUnlocked") {
        show();
        if (act()) {
            openTheDoor = false;
            playDoorClip(hit, "PedistalLuckaOpen");
            hit.setName("PedistalLuckaOpen");
            playOnce(luckaOpen);
            moat::show(openDoorButton, false);
            trace("PedistalLuckaOpen", hit);
        }
        return true;
    }
    if (name == "GeneratorButton") {
        show();
        if (act()) {
            openTheDoor = false;
            if (links.startGenerator) links.startGenerator();
            playDoorClip(hit, "generatorButton");
            playOnce(klickButton);
            moat::show(openDoorButton, false);
            trace("startGenerator", hit);
        }
        return true;
    }
    if (tag == "gatelocked") {
        show();
        if (act() && guarded()) {
            playDoorClip(hit, "GateLocked");
            playOnce(gateLocked);
            // The rattled gate tells the player it will not open yet.
            if (YouCantLeaveYetText) {
                moat::show(YouCantLeaveYetText, true);
                if (links.newText) links.newText();
            }
            if (links.gateRattled) links.gateRattled();
            trace("GateLocked", hit);
        }
        return true;
    }
    // The dot board's buttons: each press makes that button its row's choice.
    if (tag == "dotbutton") {
        show();
        if (act()) {
            openTheDoor = false;
            if (auto* b = hit.getComponent<dotButton>()) b->press();
            playOnce(klickButton);
            trace("dotButton", hit);
        }
        return true;
    }
    if (name == "Spola") {
        show();
        if (act() && guarded()) {
            playOnce(spolaLjud);
            moat::show(BrimlaHearSound, true);
            trace("flush", hit);
        }
        return true;
    }
    if (name == openCloseBaklucka::kClosedName || name == openCloseBaklucka::kOpenName) {
        show();
        if (act()) {
            bool opening = name == openCloseBaklucka::kClosedName;
            playDoorClip(hit, opening ? openCloseBaklucka::kOpenClip : openCloseBaklucka::kCloseClip);
            playOnce(opening ? bakluckaOpenLjud : bakluckaCloseLjud);
            trace(opening ? openCloseBaklucka::kOpenClip : openCloseBaklucka::kCloseClip, hit);
        }
        return true;
    }
    if (name == "PianoLucka") {
        show();
        if (act()) {
            playDoorClip(hit, "PianoOpen");
            playOnce(pianoOpenLjud);
            hit.setName("PianoLuckaOpen");
            trace("PianoOpen", hit);
        }
        return true;
    }
    if (name == "PlayPianoColl") {
        show();
        if (act()) {
            openTheDoor = false;
            playOnce(playPianoLjud);
            moat::show(BrimlaHearPianoSound, true);
            trace("piano", hit);
        }
        return true;
    }
    return false;
}

Sequence OpenDoorsSystem::crowAttack() {
    moat::show(CrowAttackSound, true);
    co_await wait(kCrowBloodDelay);
    moat::show(CrowAttackBlood, true);
}

// ---- pressOpenDoor ---------------------------------------------------------------------------

void pressOpenDoor::start() {
    if (!btn1) btn1 = getComponent<Button>();
    if (Button* b = btn1.get()) b->onClick.addListener(this, [this] { TaskOnClick(); });
}

void pressOpenDoor::TaskOnClick() {
    GameObject* h = doorScriptHolder.get();
    if (!h) return;
    if (auto* s = h->getComponent<OpenDoorsSystem>()) s->press();
}

// ---- SeeDooropener ---------------------------------------------------------------------------

void SeeDooropener::update() {
    GameObject* origin = yellowRay1.get();
    if (!origin) return;
    Transform& t = origin->transform();
    std::optional<RaycastHit> hit = physics().raycast(t.position(), t.forward(), kRayLength);
    if (!hit || !hit->gameObject || hit->gameObject->compareTag(doortag::kUntagged)) {
        moat::show(hitDoorButton, false);
    } else if (hit->gameObject->compareTag("dooropener")) {
        moat::show(hitDoorButton, true);
    }
}

// ---- lockHealth ------------------------------------------------------------------------------

void lockHealth::doorLocked() {
    if (GameObject* d = door.get()) playDoorClip(*d, doorclip::kHouseLocked);
}

void lockHealth::unlockingTheDoor() {
    // Only a door the lock still holds shut becomes closed: one an enemy has forced open keeps its
    // own tag, so it closes and is tagged closed by its own cycle.
    if (GameObject* d = door.get(); d && d->compareTag(doortag::kInnerLocked)) d->setTag(doortag::kInnerClosed);
    gameObject().setActive(false);
}

}  // namespace moat

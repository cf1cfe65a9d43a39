#pragma once
// The places where a held item is used: aim at the place and press the hand button. PickUpSystem
// asks this table after its item rows, every frame, about whatever its aiming ray rests on. Each row
// names its place (an object's name or tag), what it needs in the hand, what it does when that item
// is there, and the hint it gives when it is not. Most places take the item: its hand model goes, a
// placed copy shows at the place, and the place changes a flag, a name, a tag or a clip that another
// machine reacts to. The keys of the shed and of the pedestal lock, and the matches, stay in the hand.
//
// New places are rows added with addRow(); they are tested after the house's own, in the order added.
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/render/image.h"
#include "engine/scene/behaviour.h"
#include "game/items/inventory_system.h"

namespace moat {

class GameObject;
class PickUpSystem;

class PlacesOfUse : public Behaviour {
public:
    using Item = InventorySystem::Item;

    // What an acting row works with.
    struct Use {
        PlacesOfUse& places;
        PickUpSystem& pick;
        InventorySystem* inv;  // may be null in a bare scene: the item side is then skipped
        GameObject& hit;       // the object aimed at
        Item item;             // the needed item found in the hand (rows that need nothing: unused)

        // The item leaves the hand for good: the drop button, its hand model and its flag go, and the
        // placed copy shows (when there is one).
        void consume(Item it, const Ref<GameObject>& placed);
        // One hint for 3 s: every other hint goes first.
        void hint(const Ref<GameObject>& text);
        void sound(const AudioClipPtr& clip);
        // The hand button and the ring go.
        void hideButton();
    };

    struct Row {
        const char* what = "";        // the row's word in the trace
        std::string name;             // the place's object name ...
        std::string tag;              // ... or its tag (when name is empty)
        std::function<bool()> stands; // the row is a place only while this holds; empty: always
        std::vector<Item> needs;      // any one of these in the hand; empty: the row needs nothing
        bool clearsTextBort = false;  // aiming at it lets the item texts close again
        std::function<void(Use&)> use;        // the needed item is there (or nothing is needed)
        std::function<void(Use&)> otherwise;  // another item, or none
    };

    // Part of the house the rows act on (scene data).
    Ref<GameObject> gameController;  // carries generatorController, PedistalsController, disableText
    Ref<GameObject> bridgecrankInPlace, bridge;
    bool bridgeIsDown = false;
    Ref<GameObject> bridgeSound, bridgeCrankSound;
    Ref<GameObject> gatefuseInPlace;
    bool fuseInPlace = false;
    Ref<GameObject> Lamp, MonitorScreen;
    ImagePtr gateOpenTexture;
    Ref<GameObject> gate, gateLock;
    Ref<GameObject> escapeStop, escapeTrigger;
    bool gateOpenedByMonitor = false;  // the monitor has let the gate go: its button is spent
    Ref<GameObject> FireplaceHolder, Fire, Crow;
    Ref<GameObject> firewoodInPlace, firewoodInPlaceGlow;
    Ref<GameObject> safekeyInPlace, safeDoor;
    Ref<GameObject> shedDoor;
    Ref<GameObject> pedistalLucka;
    Ref<GameObject> vas1InPlace, vas2InPlace;
    Ref<GameObject> gencableInPlace, gencableInPlaceGlow;
    Ref<GameObject> coconutInPlace;
    Ref<GameObject> giljotinTrigger;  // carries the guillotine's trigger behaviour
    bool haveCheckedWater = false;
    bool haveCheckedVagga = false;
    Ref<GameObject> vaggaSound;
    Ref<GameObject> weaponKeyInPlace, weaponDoor;
    // The well's crank socket: the crank it takes, and the winch it brings to life.
    Ref<GameObject> vev;
    Ref<GameObject> brunnsVevScriptHolder;  // carries playerVevar
    Ref<GameObject> NeedWellCrankText;
    // Whether the teddy lies in the crib (the third enemy's own flag); empty: it does not.
    std::function<bool()> teddyInVagga;

    AudioClipPtr PlaceObjects, LightFireSound, safeLockedLjud, buttonLjud, waterFill;

    PlacesOfUse();

    void addRow(Row row);
    const std::vector<Row>& rows() const { return m_rows; }

    // Tests every row against the object aimed at; a pending press of `pick` is used by the first
    // row that acts. Called by PickUpSystem after its item rows.
    void test(GameObject& hit, PickUpSystem& pick);

    // Objects beside the places that hide the hand button when aimed at.
    static bool besidePlace(const GameObject& hit);

private:
    void houseRows();
    void pedestalRow(const char* what, const char* coll, Item vase, int which);
    void monitor(Use& u);
    template <class T>
    T* onController() const;

    std::vector<Row> m_rows;
};

// The colour of an object's look (its own renderers and its children's): a lamp turned red or green.
void setLookColour(GameObject& o, const Vec4& colour, bool glow);
// The main texture of an object's look: a monitor's picture.
void setLookTexture(GameObject& o, const ImagePtr& texture);

}  // namespace moat

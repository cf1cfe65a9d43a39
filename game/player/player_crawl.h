#pragma once
// The crouch button. One tap crouches (slow, low eye, short capsule), the next stands up again. Other
// behaviours force a stand-up with all speeds at 0 (a deadly fall, the end of a day, a capture) and
// read PlayerHukarSig to know whether the player is down.
#include <vector>

#include "engine/render/image.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"

namespace moat {

class GameObject;
class UIImage;
class Button;

class playerCrawl : public Behaviour {
public:
    Ref<GameObject> player;      // the body: clips "PlayerHukarSig"/"PlayerReserSig" and FPSControllerNEW
    Ref<GameObject> playerHead;  // the camera's parent; its local height is the eye height
    Ref<GameObject> soundHolder;  // carries soundEffects
    bool PlayerHukarSig = false;
    ImagePtr standTexture, crouchTexture;
    Ref<UIImage> button;
    Ref<Button> btn1;
    bool playerIsStuck = false;  // a trap holds the player: the toggle leaves the speeds alone

    // Capsule heights the crouch clips move between; the bear trap compares against exactly these.
    static constexpr float kStandHeight = 2.76f;
    static constexpr float kCrouchHeight = 1.8f;
    // Eye heights (local y of the head).
    static constexpr float kHeadStandY = 1.356f;
    static constexpr float kHeadCrouchY = 0.506f;
    // Speeds on foot and crouched.
    static constexpr float kForward = 6, kBackward = 4, kSideways = 6, kCrouchSpeed = 2.5f;

    void start() override;

    void TaskOnClick();  // the button's click: toggles crouch
    void standUp();      // forced stand-up with every speed at 0

    // The button is hidden for several reasons at once (a crawl hole, a ladder, a capture...). Each
    // reason holds it while it lasts; whoever would show it asks held() first, so one reason ending
    // (or a per-frame "show") never brings the button back while another still stands.
    void hold(const Component* who, bool on);
    bool held() const;
    // Shows or hides the crouch button object `button` for `who`: hiding holds it, showing releases
    // the hold and shows it only once nothing else holds it. Works without a playerCrawl too.
    static void showFor(GameObject* crouchButton, const Component* who, bool on);

private:
    bool m_clickHooked = false;
    std::vector<Ref<Component>> m_holds;
    void setHead(float y);
    void setFace();
};

}  // namespace moat

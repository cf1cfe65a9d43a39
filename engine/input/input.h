#pragma once
// The input service: keys, mouse, touch fingers and gamepads from the window's events, and the
// desktop mapping of keys, mouse and gamepad onto the touch controls (docs/controls.md).
//
// Phase 1 (order kOrder, before the UI): the events received since the last frame become this
// frame's states; keys bound to a control press it as a pointer would (only while the control is
// shown: active in the hierarchy and, for a control, interactable); the stick (keys, gamepad left
// stick, scripts) holds a pointer on the joystick control and the look drag (captured mouse, right
// stick, scripts) drags a pointer on the look pad. The UI delivers those pointers right after.
//
// The window's events are taken in as script events of the devices (keydown, mouse, touch, pad, focus)
// and queued; phase 1 applies them first, so a recording of them (InputRecorder) played back as a
// script takes the same path at the same point of the frame. Scripts of timed inputs reach the same
// paths through the ScriptSink interface.
#include <SDL.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/script.h"
#include "engine/input/controls_config.h"

namespace moat {

class UI;

class Input : public Service, public ScriptSink {
public:
    static constexpr int kOrder = 5;
    // Pointer ids of the controls driven by the mapping (the UI sees them as pointers).
    static constexpr int kJoystickPointer = 1000;
    static constexpr int kLookPointer = 1001;
    static constexpr int kRolePointerBase = 1100;
    static constexpr int kScriptPointerBase = 2000;

    explicit Input(ControlsConfig config = {});
    ~Input() override;
    int order() const override { return kOrder; }
    void onInput() override;
    void onSceneUnloading() override;

    // The window's event loop hands every event here.
    void handleEvent(const SDL_Event& e);
    // Opens the gamepad subsystem and the pads already plugged in (windowed runs).
    bool openGamepads();

    // Keys by name (engine/core/script.h validKeyName). A key tapped within one frame reads as down,
    // held and up in that frame.
    bool key(const std::string& name) const;
    bool keyDown(const std::string& name) const;
    bool keyUp(const std::string& name) const;

    // Mouse: position in window pixels, origin bottom left; buttons 1 left, 2 middle, 3 right.
    Vec2 mousePosition() const { return m_mousePos; }
    bool mouseButton(int button) const;
    bool mouseCaptured() const { return m_captured; }

    // Fingers on the screen this frame.
    struct Touch {
        enum class Phase { Began, Moved, Stationary, Ended };
        int id = 0;  // also their UI pointer id
        Vec2 position{0, 0};
        Vec2 delta{0, 0};
        Phase phase = Phase::Began;
    };
    const std::vector<Touch>& touches() const { return m_touches; }

    // Gamepad (the first one connected).
    bool gamepadConnected() const { return m_padConnected; }
    Vec2 padLeftStick() const { return m_padLeft; }
    Vec2 padRightStick() const { return m_padRight; }
    bool padButton(const std::string& name) const { return m_padHeld.count(name) != 0; }

    // Controls the mapping acts on, by role: "joystick", "look", and the button roles of the config
    // ("hand", "door", "crouch", ...). Several objects may share a role (the bed buttons): keys act on
    // the first one shown.
    void bindControl(const std::string& role, GameObject* control);
    void unbindControl(const std::string& role);
    void clearBindings();
    GameObject* shownControl(const std::string& role) const;

    // For the game's joystick and look behaviours: the stick from keys, gamepad and scripts (each
    // axis -1..1, length at most 1, y forward) and this frame's look drag from the captured mouse,
    // the right stick and scripts, in canvas units (y up).
    Vec2 stick() const;
    Vec2 lookDelta() const { return m_lookDelta; }

    const ControlsConfig& config() const { return m_config; }
    void setConfig(ControlsConfig config);
    // Reads <folder>/controls.ini over the current mapping (the game's defaults); prints each skipped
    // line once to stderr.
    void loadConfig(const std::string& folder);
    static std::string configPath(const std::string& folder);

    // Lets the mouse go until the next click on the look pad (Esc when the options are not shown).
    void releaseMouse() { m_userReleased = true; }

    // Whether the mouse is taken as in a window (captured for looking while the look pad shows): in a
    // window, and in the replay of a recorded window run. Headless runs default to no.
    void setWindowed(bool on) { m_windowed = on ? 1 : 0; }
    bool windowed() const;
    // The devices' events received since the last frame, not yet applied (in the order they came).
    const std::vector<ScriptEvent>& pendingDeviceEvents() const { return m_devices; }

    // ScriptSink.
    void scriptStick(float x, float y) override;
    void scriptLook(float dx, float dy) override;
    void scriptPress(const std::string& objectName, double holdSeconds) override;
    void scriptKey(const std::string& key, bool down) override;
    void scriptDevice(const ScriptEvent& e) override;

private:
    struct KeyEvent {
        std::string name;
        bool down;
    };
    struct RoleHold {
        std::set<std::string> sources;
        int pointerId = 0;
        bool pressing = false;
        Vec2 position{0, 0};
    };
    struct ScriptHold {
        int pointerId;
        double releaseAt;
        Vec2 position;
    };
    UI* ui() const;
    void applyDevice(const ScriptEvent& e);
    void applyMouse(const ScriptEvent& e);
    void applyTouch(const ScriptEvent& e);
    void applyPad(const ScriptEvent& e);
    void sourceChanged(const std::string& source, bool down);
    void pressRole(const std::string& role, const std::string& source);
    void releaseRole(const std::string& role, const std::string& source);
    bool controlShown(GameObject* o) const;
    void driveJoystick();
    void driveLook();
    void updateCapture();
    void releaseEverything();
    Vec2 windowPoint(int x, int y) const;

    ControlsConfig m_config;
    std::vector<ScriptEvent> m_devices;
    int m_windowed = -1;  // -1: as the app (not headless)
    std::map<std::string, std::vector<Ref<GameObject>>> m_bindings;
    std::vector<KeyEvent> m_keyQueue;
    std::set<std::string> m_held, m_down, m_up;
    std::map<std::string, RoleHold> m_roles;
    int m_nextRolePointer = kRolePointerBase;

    Vec2 m_mousePos{0, 0};
    uint32_t m_mouseButtons = 0;
    bool m_mousePointerDown = false;
    bool m_captured = false;
    bool m_userReleased = false;
    // In the browser the mouse is captured (pointer lock) only once a real mouse has been used.
#ifdef __EMSCRIPTEN__
    static constexpr bool kCaptureNeedsAMouse = true;
#else
    static constexpr bool kCaptureNeedsAMouse = false;
#endif
    bool m_mouseSeen = false;
    bool m_toldNoMouse = false;
    bool m_lookWasShown = false;
    bool m_focused = true;
    Vec2 m_mouseLook{0, 0};

    struct FingerEvent {
        int64_t finger;
        int kind;  // 0 down, 1 move, 2 up
        Vec2 position;
    };
    std::vector<FingerEvent> m_fingerQueue;
    std::map<int64_t, int> m_fingerIds;
    std::vector<Touch> m_touches;

    SDL_GameController* m_pad = nullptr;
    int32_t m_padInstance = -1;
    bool m_padConnected = false;
    Vec2 m_padLeft{0, 0}, m_padRight{0, 0};
    float m_padTriggers[2] = {0, 0};
    std::set<std::string> m_padHeld;

    Vec2 m_scriptStick{0, 0};
    Vec2 m_scriptLook{0, 0};
    std::vector<ScriptHold> m_scriptHolds;
    int m_nextScriptPointer = kScriptPointerBase;

    Vec2 m_stickRaw{0, 0};
    Vec2 m_lookDelta{0, 0};
    bool m_joyDown = false, m_lookDown = false;
    Vec2 m_joyPos{0, 0}, m_lookPos{0, 0};
};

// Our key name for an SDL scancode (positions of a US keyboard); empty when we have none.
std::string keyNameForScancode(SDL_Scancode sc);

}  // namespace moat

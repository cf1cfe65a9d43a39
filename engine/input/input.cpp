/*
 * Gathers input from SDL and from scripts into one queue of device events and, in onInput, turns
 * it into key states, touches and presses on the on-screen controls. handleEvent only translates
 * and queues, apart from opening and closing the gamepad. The controls are worked as UI pointers:
 * the mouse is pointer -1, fingers take ids from 0, and roles, scripts, joystick and look pad have
 * pointers too. ControlsConfig links keys to roles, and bindControl links roles to controls. Mouse
 * capture is settled before the stick and the look are driven.
 */
#include "engine/input/input.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/scene/gameobject.h"
#include "engine/ui/controls.h"
#include "engine/ui/ui.h"

namespace moat {

Input& Component::input() const { return engine().service<Input>(); }

namespace {
// Indexed by SDL's button number, so the order must follow SDL_GameControllerButton. handleEvent
// drops buttons past the end of the list.
const char* kPadButtonNames[] = {"a",         "b",          "x",            "y",             "back",
                                 "guide",     "start",      "leftstick",    "rightstick",    "leftshoulder",
                                 "rightshoulder", "dpup",   "dpdown",       "dpleft",        "dpright"};
// Share of the full travel above which a trigger counts as pressed: 16384 of 32767 is just over,
// 16383 is not.
constexpr float kTriggerPress = 0.5f;
}  // namespace

std::string keyNameForScancode(SDL_Scancode sc) {
    // A scancode names a key by its place, not its letter: on a French keyboard the key marked Q
    // gives "a". SDL numbers 1 to 9 in a row and puts 0 after 9, so 0 is handled apart.
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) return std::string(1, static_cast<char>('a' + (sc - SDL_SCANCODE_A)));
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9) return std::string(1, static_cast<char>('1' + (sc - SDL_SCANCODE_1)));
    if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12) return std::string("f").append(std::to_string(1 + (sc - SDL_SCANCODE_F1)));
    switch (sc) {
        case SDL_SCANCODE_0: return "0";
        case SDL_SCANCODE_SPACE: return "space";
        case SDL_SCANCODE_ESCAPE: return "escape";
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER: return "enter";
        case SDL_SCANCODE_TAB: return "tab";
        case SDL_SCANCODE_BACKSPACE: return "backspace";
        case SDL_SCANCODE_UP: return "up";
        case SDL_SCANCODE_DOWN: return "down";
        case SDL_SCANCODE_LEFT: return "left";
        case SDL_SCANCODE_RIGHT: return "right";
        case SDL_SCANCODE_LSHIFT: return "lshift";
        case SDL_SCANCODE_RSHIFT: return "rshift";
        case SDL_SCANCODE_LCTRL: return "lctrl";
        case SDL_SCANCODE_RCTRL: return "rctrl";
        case SDL_SCANCODE_LALT: return "lalt";
        case SDL_SCANCODE_RALT: return "ralt";
        default: return {};
    }
}

Input::Input(ControlsConfig config) : m_config(std::move(config)) {}

Input::~Input() {
    if (m_pad) SDL_GameControllerClose(m_pad);
}

UI* Input::ui() const { return m_engine->findService<UI>(); }

std::string Input::configPath(const std::string& folder) { return folder.empty() ? std::string() : folder + "/controls.ini"; }

void Input::setConfig(ControlsConfig config) {
    // Done while the old names are in force: after the switch a held key may belong to another
    // role, and its release would not reach the control it pressed.
    releaseEverything();
    m_config = std::move(config);
}

void Input::loadConfig(const std::string& folder) {
    if (folder.empty()) return;
    ControlsConfig c = ControlsConfig::load(configPath(folder), m_config);
    for (auto& w : c.warnings) std::fprintf(stderr, "moathouse: %s\n", w.c_str());
    setConfig(std::move(c));
}

// ---------------------------------------------------------------------------------------------------
// States

bool Input::key(const std::string& name) const { return m_held.count(name) || m_down.count(name); }
// Lasts one frame, until the next onInput clears the set. key() looks here too, so that a tap
// begun and ended inside one frame is still seen.
bool Input::keyDown(const std::string& name) const { return m_down.count(name) != 0; }
bool Input::keyUp(const std::string& name) const { return m_up.count(name) != 0; }

// Button n is bit n, so button 1 has the value 2 and bit 0 stays unused.
bool Input::mouseButton(int button) const {
    return button >= 1 && button <= 3 && (m_mouseButtons & (1u << button)) != 0;
}

// Right and forward together give (1, 1), of length 1.41, and come back as (0.71, 0.71). Shorter
// vectors keep their length, so a half push stays a half push.
Vec2 Input::stick() const {
    Vec2 s = m_stickRaw;
    float len = glm::length(s);
    return len > 1 ? s / len : s;
}

// SDL counts y down from the top, the UI up from the bottom: on a screen 720 high, y 20 becomes
// 700.
Vec2 Input::windowPoint(int x, int y) const {
    return {static_cast<float>(x), static_cast<float>(m_engine->app().screenHeight() - y)};
}

// ---------------------------------------------------------------------------------------------------
// Controls

void Input::bindControl(const std::string& role, GameObject* control) {
    auto& list = m_bindings[role];
    std::erase_if(list, [](const Ref<GameObject>& r) { return !r; });
    for (auto& r : list)
        if (r.get() == control) return;
    list.emplace_back(control);
}

void Input::unbindControl(const std::string& role) { m_bindings.erase(role); }
void Input::clearBindings() { m_bindings.clear(); }

// The first Selectable found decides, so a key cannot work a button that is visible but switched
// off. An object without one needs only to be active.
bool Input::controlShown(GameObject* o) const {
    if (!o || o->destroyed() || !o->activeInHierarchy()) return false;
    for (auto& c : o->components()) {
        if (auto* s = dynamic_cast<Selectable*>(c.get())) return s->isInteractable();
    }
    return true;
}

// Of several controls under one role, the first bound that is shown wins. A role with an entry in
// m_bindings gets nullptr when none is shown; the search for a touch pad is only for a "look"
// without an entry.
GameObject* Input::shownControl(const std::string& role) const {
    auto it = m_bindings.find(role);
    if (it != m_bindings.end()) {
        for (auto& r : it->second)
            if (controlShown(r.get())) return r.get();
        return nullptr;
    }
    if (role == "look") {
        // No look pad bound: the first live touch pad.
        for (TouchPad* p : m_engine->scene().findComponents<TouchPad>())
            if (p->isActiveAndEnabled()) return &p->gameObject();
    }
    return nullptr;
}

static Vec2 controlPoint(GameObject* o) {
    auto* rt = o->getComponent<RectTransform>();
    RectLayout l;
    if (!rt || !rt->layout(l)) return {0, 0};
    return l.pivotPoint * l.canvasScale;
}

// A role keeps the set of sources holding it, and only the first one presses the control: with e
// and mouse1 on one role, the second adds nothing, and the control is let go when both are up. If
// no control is shown at that first press, one that appears while the key stays down is not
// pressed.
void Input::pressRole(const std::string& role, const std::string& source) {
    RoleHold& h = m_roles[role];
    bool first = h.sources.empty();
    h.sources.insert(source);
    if (!first || h.pressing) return;
    if (role == "options" && !shownControl(role) && m_captured) {
        // Nothing to open: Esc lets the mouse go.
        releaseMouse();
        return;
    }
    GameObject* ctrl = shownControl(role);
    UI* u = ui();
    if (!ctrl || !u) return;
    // Zero marks a role without a pointer yet. Id and position stay in the RoleHold, so the
    // release goes to the same pointer at the same point even if the control has moved or gone.
    if (h.pointerId == 0) h.pointerId = m_nextRolePointer++;
    h.position = controlPoint(ctrl);
    h.pressing = true;
    m_engine->trace().emit(TraceCat::Ui, [&] {
        return TraceData().field("event", "control").field("role", role).field("name", ctrl->name()).field("key", source);
    });
    u->pointerDownOn(h.pointerId, ctrl, h.position);
}

void Input::releaseRole(const std::string& role, const std::string& source) {
    auto it = m_roles.find(role);
    if (it == m_roles.end()) return;
    RoleHold& h = it->second;
    h.sources.erase(source);
    if (!h.sources.empty() || !h.pressing) return;
    h.pressing = false;
    if (UI* u = ui()) u->pointerUp(h.pointerId, h.position);
}

void Input::sourceChanged(const std::string& source, bool down) {
    // `source` is a key name, or "pad:<button>" for gamepad buttons.
    bool pad = source.rfind("pad:", 0) == 0;
    std::string name = pad ? source.substr(4) : source;
    const auto& table = pad ? m_config.pad : m_config.keys;
    // The loop does not stop at a match, so a key listed under several roles works them all.
    for (const auto& [role, names] : table) {
        if (std::find(names.begin(), names.end(), name) == names.end()) continue;
        if (role == "forward" || role == "back" || role == "left" || role == "right") continue;  // read as held
        if (down) pressRole(role, source);
        else releaseRole(role, source);
    }
}

// Lets go of roles and keys without waiting for key events. As m_held is emptied, onInput ignores
// the real key-up that follows, and a key still down has to be pressed anew. Joystick, look, mouse
// and script pointers are not lifted here.
void Input::releaseEverything() {
    for (auto& [role, h] : m_roles) {
        if (h.pressing)
            if (UI* u = ui()) u->pointerUp(h.pointerId, h.position);
        h.pressing = false;
        h.sources.clear();
    }
    for (const std::string& k : m_held) m_up.insert(k);
    m_held.clear();
    m_padHeld.clear();
}

// ---------------------------------------------------------------------------------------------------
// Platform events

bool Input::openGamepads() {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        std::fprintf(stderr, "moathouse: no gamepad support: %s\n", SDL_GetError());
        return false;
    }
    for (int i = 0; i < SDL_NumJoysticks() && !m_pad; i++) {
        if (!SDL_IsGameController(i)) continue;
        m_pad = SDL_GameControllerOpen(i);
        if (m_pad) m_padInstance = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(m_pad));
    }
    // Queued by hand, because handleEvent ignores SDL's own added event while a pad is open.
    if (m_pad) {
        ScriptEvent c;
        c.kind = ScriptEvent::Kind::Pad;
        c.target = "connect";
        m_devices.push_back(c);
    }
    return true;
}

bool Input::windowed() const { return m_windowed < 0 ? !m_engine->app().headless() : m_windowed == 1; }

void Input::handleEvent(const SDL_Event& e) {
    // Only what the game reads is taken, as device events in the script format: the pad's own
    // device and instance checks happen here, the rest when the frame applies them.
    ScriptEvent d;
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // After releaseEverything, a repeat of a key still down would otherwise count as a new
            // press.
            if (e.key.repeat) return;
            d.target = keyNameForScancode(e.key.keysym.scancode);
            if (d.target.empty()) return;
            d.kind = e.type == SDL_KEYDOWN ? ScriptEvent::Kind::KeyDown : ScriptEvent::Kind::KeyUp;
            break;
        }
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return;  // fingers come as finger events
            d.kind = ScriptEvent::Kind::Mouse;
            d.target = "move";
            d.x = static_cast<float>(e.motion.x);
            d.y = static_cast<float>(e.motion.y);
            d.dx = static_cast<float>(e.motion.xrel);
            d.dy = static_cast<float>(e.motion.yrel);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID) return;
            // Left is 1, middle 2 and right 3, matching mouse1 to mouse3 in the controls file.
            // Other buttons give 0 and are dropped.
            d.button = e.button.button == SDL_BUTTON_LEFT ? 1 : e.button.button == SDL_BUTTON_MIDDLE ? 2
                       : e.button.button == SDL_BUTTON_RIGHT ? 3 : 0;
            if (!d.button) return;
            d.kind = ScriptEvent::Kind::Mouse;
            d.target = e.type == SDL_MOUSEBUTTONDOWN ? "down" : "up";
            d.x = static_cast<float>(e.button.x);
            d.y = static_cast<float>(e.button.y);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return;  // the mouse comes as mouse events
            d.kind = ScriptEvent::Kind::Touch;
            d.finger = static_cast<int64_t>(e.tfinger.fingerId);
            d.target = e.type == SDL_FINGERDOWN ? "down" : e.type == SDL_FINGERMOTION ? "move" : "up";
            d.x = e.tfinger.x;
            d.y = e.tfinger.y;
            break;
        case SDL_CONTROLLERDEVICEADDED:
            if (m_pad) return;
            // In an added event "which" is a device index, in the other controller events an
            // instance id, so the id is asked for after opening and kept for the comparisons
            // below.
            m_pad = SDL_GameControllerOpen(e.cdevice.which);
            if (!m_pad) return;
            m_padInstance = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(m_pad));
            d.kind = ScriptEvent::Kind::Pad;
            d.target = "connect";
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            // The removal of another gamepad leaves this one open. Once this one is gone, -1
            // matches no SDL instance, so axis and button events are dropped until a pad is opened
            // again.
            if (!m_pad || e.cdevice.which != m_padInstance) return;
            SDL_GameControllerClose(m_pad);
            m_pad = nullptr;
            m_padInstance = -1;
            d.kind = ScriptEvent::Kind::Pad;
            d.target = "disconnect";
            break;
        case SDL_CONTROLLERAXISMOTION: {
            // In the order of SDL's axis numbers, with the names validPadAxisName accepts.
            static const char* kAxes[] = {"leftx", "lefty", "rightx", "righty", "lefttrigger", "righttrigger"};
            if (e.caxis.which != m_padInstance || e.caxis.axis >= std::size(kAxes)) return;
            d.kind = ScriptEvent::Kind::Pad;
            d.target = kAxes[e.caxis.axis];
            d.x = static_cast<float>(e.caxis.value);
            break;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (e.cbutton.which != m_padInstance || e.cbutton.button >= std::size(kPadButtonNames)) return;
            d.kind = e.type == SDL_CONTROLLERBUTTONDOWN ? ScriptEvent::Kind::KeyDown : ScriptEvent::Kind::KeyUp;
            d.target = std::string("pad:") + kPadButtonNames[e.cbutton.button];
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                d.kind = ScriptEvent::Kind::Focus;
                d.target = e.window.event == SDL_WINDOWEVENT_FOCUS_LOST ? "lost" : "gained";
            } else if (e.window.event == SDL_WINDOWEVENT_LEAVE) {
                d.kind = ScriptEvent::Kind::Mouse;
                d.target = "leave";
            } else {
                return;
            }
            break;
        default: return;
    }
    m_devices.push_back(std::move(d));
}

// Keys are not acted on here but join m_keyQueue, because lost focus, a disconnected pad, triggers
// and a captured mouse make key events as well, and onInput takes them all in one order.
void Input::applyDevice(const ScriptEvent& e) {
    switch (e.kind) {
        case ScriptEvent::Kind::KeyDown:
        case ScriptEvent::Kind::KeyUp: m_keyQueue.push_back({e.target, e.kind == ScriptEvent::Kind::KeyDown}); break;
        case ScriptEvent::Kind::Mouse: applyMouse(e); break;
        case ScriptEvent::Kind::Touch: applyTouch(e); break;
        case ScriptEvent::Kind::Pad: applyPad(e); break;
        case ScriptEvent::Kind::Focus:
            if (e.target == "lost") {
                m_focused = false;
                // Once another window has the focus a key-up may not arrive here, so the held keys
                // are released now. A late key-up changes nothing, as onInput ignores it for a key
                // not held.
                for (const std::string& k : std::set<std::string>(m_held)) m_keyQueue.push_back({k, false});
            } else {
                m_focused = true;
            }
            break;
        default: break;
    }
}

void Input::applyMouse(const ScriptEvent& e) {
    UI* u = ui();
    if (e.target == "leave") {
        if (u) u->setHoverPoint(std::nullopt);
        return;
    }
    m_mouseSeen = true;
    const int px = static_cast<int>(e.x), py = static_cast<int>(e.y);
    if (e.target == "move") {
        // A captured mouse counts by its movement, not its position, summed up for driveLook with
        // y turned to point up: dx 10 and dy -4 add (10, 4) at sensitivity 1.
        if (m_captured) {
            m_mouseLook += Vec2(e.dx, -e.dy) * m_config.mouseSensitivity;
        } else {
            m_mousePos = windowPoint(px, py);
            if (m_mousePointerDown && u) u->pointerMove(-1, m_mousePos);
            if (u) u->setHoverPoint(m_mousePos);  // a free mouse lights the control it rests on
        }
        return;
    }
    const int b = e.button;
    // scriptDevice queues events unchecked, so the number is tested before it serves as a shift
    // count.
    if (b < 1 || b > 3) return;
    const bool down = e.target == "down";
    if (down) m_mouseButtons |= 1u << b;
    else m_mouseButtons &= ~(1u << b);
    std::string source = std::string("mouse").append(std::to_string(b));
    // While captured, a button is a key source and goes through the key bindings. While free, only
    // the left button acts, as the UI's pointer -1.
    if (m_captured) {
        m_keyQueue.push_back({source, down});
        return;
    }
    if (b != 1 || !u) return;
    m_mousePos = windowPoint(px, py);
    if (down) {
        // A click on the look pad takes the mouse back after Esc let it go.
        if (m_userReleased) {
            GameObject* look = shownControl("look");
            GameObject* hit = u->raycast(m_mousePos);
            // A click on some other control is left to that control. One that takes the mouse back
            // is used up: no pointer goes down, so the matching up finds m_mousePointerDown false
            // and is ignored.
            if (look && (hit == nullptr || hit == look)) {
                m_userReleased = false;
                return;
            }
        }
        m_mousePointerDown = true;
        u->pointerDown(-1, m_mousePos);
    } else if (m_mousePointerDown) {
        m_mousePointerDown = false;
        u->pointerUp(-1, m_mousePos);
    }
}

void Input::applyTouch(const ScriptEvent& e) {
    UI* u = ui();
    float w = static_cast<float>(m_engine->app().screenWidth());
    float h = static_cast<float>(m_engine->app().screenHeight());
    Vec2 pos{e.x * w, (1 - e.y) * h};
    int kind = e.target == "down" ? 0 : e.target == "move" ? 1 : 2;
    // A finger goes two ways: through this queue into m_touches, and straight to the UI below.
    // After an up its id therefore stays in m_fingerIds until onInput has used it.
    m_fingerQueue.push_back({e.finger, kind, pos});
    if (kind == 0) {
        // Finds the lowest free id: with 0 and 2 taken, 0 is tried, then 1, and the break leaves
        // before the loop counts on.
        int id = 0;
        for (bool taken = true; taken; id++) {
            taken = false;
            for (auto& [f, used] : m_fingerIds)
                if (used == id) taken = true;
            if (!taken) break;
        }
        m_fingerIds[e.finger] = id;
        if (u) u->pointerDown(id, pos);
    } else {
        auto it = m_fingerIds.find(e.finger);
        if (it == m_fingerIds.end()) return;
        if (u) {
            if (kind == 1) u->pointerMove(it->second, pos);
            else u->pointerUp(it->second, pos);
        }
    }
}

void Input::applyPad(const ScriptEvent& e) {
    if (e.target == "connect") {
        m_padConnected = true;
        return;
    }
    if (e.target == "disconnect") {
        m_padConnected = false;
        // A pad that is gone sends nothing more, so its sticks are put to rest and its held
        // buttons released here; otherwise the player would walk on.
        m_padLeft = m_padRight = {0, 0};
        for (const std::string& b : std::set<std::string>(m_padHeld)) m_keyQueue.push_back({"pad:" + b, false});
        return;
    }
    // -32768 / 32767 lies just below -1, hence the clamp. SDL's stick y grows downwards and is
    // negated below, so that pushing up means forward.
    float v = std::clamp(e.x / 32767.0f, -1.0f, 1.0f);
    if (e.target == "leftx") m_padLeft.x = v;
    else if (e.target == "lefty") m_padLeft.y = -v;
    else if (e.target == "rightx") m_padRight.x = v;
    else if (e.target == "righty") m_padRight.y = -v;
    else if (e.target == "lefttrigger" || e.target == "righttrigger") {
        int i = e.target == "lefttrigger" ? 0 : 1;
        // Only crossing the threshold makes a key event: a trigger going 0.3, 0.6, 0.9 presses
        // once, at 0.6.
        bool was = m_padTriggers[i] > kTriggerPress, is = v > kTriggerPress;
        m_padTriggers[i] = v;
        if (was != is) m_keyQueue.push_back({i == 0 ? "pad:lefttrigger" : "pad:righttrigger", is});
    }
}

// ---------------------------------------------------------------------------------------------------
// Scripts

void Input::scriptStick(float x, float y) { m_scriptStick = {x, y}; }

void Input::scriptLook(float dx, float dy) {
    // Scripts give screen-style pixels (y down) of the reference resolution.
    m_scriptLook += Vec2(dx, -dy);
}

// Presses the first active object of that name, bound to a role or not, with a new pointer each
// time. A miss leaves a trace and does nothing else.
void Input::scriptPress(const std::string& objectName, double holdSeconds) {
    GameObject* target = nullptr;
    for (GameObject* o : m_engine->scene().findAll(objectName)) {
        if (o->activeInHierarchy()) {
            target = o;
            break;
        }
    }
    UI* u = ui();
    if (!target || !u) {
        m_engine->trace().emit(TraceCat::Ui, [&] {
            return TraceData().field("event", "press-missed").field("name", objectName);
        });
        return;
    }
    int id = m_nextScriptPointer++;
    Vec2 at = controlPoint(target);
    u->pointerDownOn(id, target, at);
    // Due times are in unscaled time, so a hold does not stretch when the time scale drops. A hold
    // of 0.5 begun at 10.0 ends in the first onInput at or after 10.5.
    if (holdSeconds <= 0) u->pointerUp(id, at);
    else m_scriptHolds.push_back({id, m_engine->time().unscaledTime() + holdSeconds, at});
}

// Takes the way of a real key, so it acts in the next onInput, in order with the other device
// events. A "pad:" prefix works too, as onInput splits it off.
void Input::scriptKey(const std::string& key, bool down) {
    ScriptEvent d;
    d.kind = down ? ScriptEvent::Kind::KeyDown : ScriptEvent::Kind::KeyUp;
    d.target = key;
    m_devices.push_back(std::move(d));
}

void Input::scriptDevice(const ScriptEvent& e) { m_devices.push_back(e); }

// ---------------------------------------------------------------------------------------------------
// The frame

void Input::onInput() {
    m_down.clear();
    m_up.clear();

    // The devices' events since the last frame, in the order they came.
    std::vector<ScriptEvent> devices;
    // Swapped out first, so an event queued while these are applied waits for the next frame and
    // cannot disturb the loop.
    devices.swap(m_devices);
    for (const ScriptEvent& d : devices) applyDevice(d);

    // Fingers: last frame's ended touches go, the rest stand still until events say otherwise.
    std::erase_if(m_touches, [](const Touch& t) { return t.phase == Touch::Phase::Ended; });
    for (Touch& t : m_touches) {
        t.phase = Touch::Phase::Stationary;
        t.delta = {0, 0};
    }
    // A finger's events fold into one state per frame: moves from 100 to 104 to 110 give a delta
    // of 10, and a touch that began this frame stays Began though it moved. An up overrides both,
    // so a tap inside one frame shows only as Ended.
    for (const FingerEvent& f : m_fingerQueue) {
        auto idIt = m_fingerIds.find(f.finger);
        if (idIt == m_fingerIds.end()) continue;
        int id = idIt->second;
        auto t = std::find_if(m_touches.begin(), m_touches.end(), [&](const Touch& x) { return x.id == id; });
        if (f.kind == 0) {
            m_touches.push_back({id, f.position, {0, 0}, Touch::Phase::Began});
            continue;
        }
        if (t == m_touches.end()) continue;
        t->delta += f.position - t->position;
        t->position = f.position;
        if (f.kind == 1 && t->phase != Touch::Phase::Began) t->phase = Touch::Phase::Moved;
        if (f.kind == 2) {
            t->phase = Touch::Phase::Ended;
            m_fingerIds.erase(idIt);
        }
    }
    m_fingerQueue.clear();

    // Keys and buttons in the order they came; a tap inside one frame is down and up at once.
    std::vector<KeyEvent> keys;
    keys.swap(m_keyQueue);
    for (const KeyEvent& k : keys) {
        bool pad = k.name.rfind("pad:", 0) == 0;
        // No test for doubles is needed here, as pressRole and releaseRole ignore a repeated
        // source.
        if (pad) {
            std::string b = k.name.substr(4);
            if (k.down) m_padHeld.insert(b);
            else m_padHeld.erase(b);
        } else if (k.down) {
            if (m_held.count(k.name)) continue;
            m_held.insert(k.name);
            m_down.insert(k.name);
        } else {
            // This also swallows the late key-up of a key that releaseEverything has already let
            // go.
            if (!m_held.count(k.name)) continue;
            m_held.erase(k.name);
            m_up.insert(k.name);
        }
        sourceChanged(k.name, k.down);
    }

    // Script holds that are due let go.
    double now = m_engine->time().unscaledTime();
    if (UI* u = ui()) {
        // The slack of 1e-9 seconds keeps rounding from putting a release off by a frame. The
        // removal below must use the same test, or a hold would vanish without its pointerUp.
        for (const ScriptHold& h : m_scriptHolds)
            if (h.releaseAt <= now + 1e-9) u->pointerUp(h.pointerId, h.position);
    }
    std::erase_if(m_scriptHolds, [&](const ScriptHold& h) { return h.releaseAt <= now + 1e-9; });

    // Capture comes first: when it changes, it throws away the mouse movement gathered so far,
    // which driveLook would otherwise turn into a jump of the view.
    updateCapture();
    driveJoystick();
    driveLook();
}

// Sums keys, pad and script into one stick value, then holds a pointer on the joystick control to
// match. m_stickRaw is set before the UI is looked for, so stick() works without one.
void Input::driveJoystick() {
    auto held = [&](const char* role) {
        auto it = m_config.keys.find(role);
        if (it == m_config.keys.end()) return false;
        for (auto& k : it->second)
            if (m_held.count(k) || m_down.count(k)) return true;
        return false;
    };
    Vec2 s{0, 0};
    s.x += (held("right") ? 1.0f : 0.0f) - (held("left") ? 1.0f : 0.0f);
    s.y += (held("forward") ? 1.0f : 0.0f) - (held("back") ? 1.0f : 0.0f);
    // The dead zone is a threshold on the length and the rest is not rescaled: at 0.2, a push of
    // 0.25 counts as 0.25 and one of 0.15 as nothing.
    if (glm::length(m_padLeft) > m_config.padDeadZone) s += m_padLeft;
    s += m_scriptStick;
    s = glm::clamp(s, Vec2(-1), Vec2(1));
    m_stickRaw = s;

    UI* u = ui();
    if (!u) return;
    GameObject* ctrl = s != Vec2(0, 0) ? shownControl("joystick") : nullptr;
    if (!ctrl) {
        if (m_joyDown) u->pointerUp(kJoystickPointer, m_joyPos);
        m_joyDown = false;
        return;
    }
    // The pointer goes to the pivot plus the stick times the control's size, so a joystick that
    // divides the local point by its size reads the stick itself.
    auto* rt = ctrl->getComponent<RectTransform>();
    RectLayout l;
    if (!rt || !rt->layout(l)) return;
    Vec2 pivot = l.pivotPoint * l.canvasScale;
    // With the pivot at (200, 200) and a size of 160, a stick of (0.5, 0) puts the pointer at
    // (280, 200), and 80 / 160 gives 0.5 back.
    Vec2 target = pivot + s * l.screenRect().size();
    if (!m_joyDown) {
        u->pointerDownOn(kJoystickPointer, ctrl, pivot);
        m_joyDown = true;
        m_joyPos = pivot;
    }
    if (target != m_joyPos) {
        u->pointerMove(kJoystickPointer, target);
        m_joyPos = target;
    }
}

void Input::driveLook() {
    float dt = m_engine->time().unscaledDeltaTime();
    Vec2 d = m_mouseLook + m_scriptLook;
    // A stick gives a speed and is scaled by the frame's time; mouse and script give distances and
    // are not. A full push at 900 over 1/60 second moves 15 canvas units.
    if (glm::length(m_padRight) > m_config.padDeadZone) d += m_padRight * m_config.padLookSpeed * dt;
    // Emptied before the returns below, so movement with no look pad to take it is dropped, not
    // saved up.
    m_mouseLook = m_scriptLook = {0, 0};
    // m_lookPos is a running sum, and a NaN in it would stay until the pointer next goes down.
    if (!isFinite(d)) {
        m_engine->trace().emit(TraceCat::Ui, [] { return TraceData().field("event", "nonfinite").field("field", "look"); });
        d = {0, 0};
    }
    m_lookDelta = d;

    UI* u = ui();
    if (!u) return;
    // A frame without movement lifts the pointer, and the next movement starts again from the
    // control's pivot.
    GameObject* ctrl = d != Vec2(0, 0) ? shownControl("look") : nullptr;
    if (!ctrl) {
        if (m_lookDown) u->pointerUp(kLookPointer, m_lookPos);
        m_lookDown = false;
        return;
    }
    auto* rt = ctrl->getComponent<RectTransform>();
    RectLayout l;
    float scale = rt && rt->layout(l) ? l.canvasScale : 1.0f;
    if (!m_lookDown) {
        m_lookPos = controlPoint(ctrl);
        u->pointerDownOn(kLookPointer, ctrl, m_lookPos);
        m_lookDown = true;
    }
    m_lookPos += d * scale;
    u->pointerMove(kLookPointer, m_lookPos);
}

void Input::updateCapture() {
    // A mouse let go while the game had no options to open (a capture, a film) comes back with the
    // look pad: the player is handed the controls again and expects to look around at once.
    const bool lookShown = shownControl("look") != nullptr;
    if (lookShown && !m_lookWasShown) m_userReleased = false;
    m_lookWasShown = lookShown;
    // Any one of these failing frees the mouse; a time scale of 0, for one, does so while the game
    // is paused.
    bool want = windowed() && m_focused && !m_userReleased && m_engine->time().timeScale() > 0 &&
                lookShown;
    if (want && kCaptureNeedsAMouse && !m_mouseSeen) {
        // A browser refuses to lock a pointer that is not there (a phone's touch screen) and says so
        // as an error; the look pad under a finger needs no capture. A mouse, once used, is captured.
        if (!m_toldNoMouse) std::printf("moathouse: no mouse in use: look with the look pad (a mouse is captured once it moves)\n");
        m_toldNoMouse = true;
        want = false;
    }
    if (want == m_captured) return;
    m_captured = want;
    // Without SDL's video part there is no mouse mode to set, but m_captured still changes and the
    // rest follows it.
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_SetRelativeMouseMode(want ? SDL_TRUE : SDL_FALSE);
    if (want)
        if (UI* u = ui()) u->setHoverPoint(std::nullopt);  // a captured mouse rests on nothing
    // A captured mouse no longer moves pointer -1, and applyMouse would send its button-up to the
    // key bindings, so a press under way is ended here.
    if (want && m_mousePointerDown) {
        if (UI* u = ui()) u->pointerUp(-1, m_mousePos);
        m_mousePointerDown = false;
    }
    m_mouseLook = {0, 0};
}

// Role pointers are lifted one by one while their records are intact. Joystick, look, mouse and
// script pointers are only forgotten here and left to releaseAllPointers. The bindings are kept.
void Input::onSceneUnloading() {
    releaseEverything();
    m_scriptHolds.clear();
    m_joyDown = m_lookDown = false;
    m_mousePointerDown = false;
    if (UI* u = ui()) u->releaseAllPointers();
}

}  // namespace moat

#pragma once
// Components are attached to scene objects. Engine components (colliders, renderers, sources...) and
// the game's behaviours share the lifecycle: awake once when first active, onEnable/onDisable as the
// component becomes live (enabled and its object active in the hierarchy) or stops being live, and
// onDestroy at the end of the frame it was destroyed in.
#include <string_view>

#include "engine/scene/ref.h"

namespace moat {

class Behaviour;
class Engine;
class GameObject;
class Transform;
class Scene;
class Time;
class Prefs;
class Random;
class App;
class Trace;
class Scheduler;
// Services defined by their own folders; each module defines its accessor below.
class Physics;
class Navigation;
class AnimationSystem;
class Audio;
class Renderer;
class UI;
class Input;

class Component : public Object {
public:
    ~Component() override = default;

    GameObject& gameObject() const { return *m_gameObject; }
    Transform& transform() const;
    Engine& engine() const { return *m_engine; }

    bool enabled() const { return m_enabled; }
    void setEnabled(bool e);
    // Enabled, awake, and its object active in the hierarchy.
    bool isActiveAndEnabled() const { return m_live; }
    bool destroyed() const { return m_pendingDestroy; }

    // Services of the engine this component lives in.
    Time& time() const;
    Scene& scene() const;
    Prefs& prefs() const;
    Random& random() const;
    App& app() const;
    Trace& trace() const;
    Physics& physics() const;
    Navigation& nav() const;
    AnimationSystem& animation() const;
    Audio& audio() const;
    Renderer& render() const;
    UI& ui() const;
    Input& input() const;

    // Shortcuts to the object's other components.
    template <class T>
    T* getComponent() const;

    // Animatable properties by name, for animation curves on component values. A component answers
    // for the names it owns ("CharacterController.height", "Light.intensity", "Material.color.a" ...)
    // and returns false for any other.
    virtual bool setFloatProperty(std::string_view /*name*/, float /*value*/) { return false; }
    virtual bool getFloatProperty(std::string_view /*name*/, float& /*value*/) const { return false; }

    // The component as a behaviour, or null: cheaper than a dynamic_cast in the per-step dispatches.
    virtual Behaviour* asBehaviour() { return nullptr; }

protected:
    Component() = default;
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}

private:
    friend class GameObject;
    friend class Scene;
    friend class Engine;
    // Brings m_live in line with enabled/active/awake, calling onEnable or onDisable.
    void refreshLive(bool hiding);  // hiding: the object (or a parent) was hidden
    void callAwake();

    GameObject* m_gameObject = nullptr;
    Engine* m_engine = nullptr;
    bool m_enabled = true;
    bool m_awoken = false;
    bool m_live = false;
    bool m_pendingDestroy = false;
    bool m_awakeQueued = false;
};

}  // namespace moat

/*
 * Ties together one transform, a list of owned components and the flags that decide whether the
 * object is seen, found or about to be freed. Only Scene and Engine can construct one, since the
 * constructor is private to them, while components come in through addComponent and attach. The
 * component queries match by dynamic_cast and skip components queued for destruction, so a pointer
 * may still be valid although the queries no longer return it. The template bodies sit below the
 * class because they walk from object to object through the transforms.
 */
#pragma once
// A scene object: name, tag, layer, active flag, transform and components.
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/transform.h"

namespace moat {

class GameObject : public Object {
public:
    ~GameObject() override;

    const std::string& name() const { return m_name; }
    void setName(std::string name);
    const std::string& tag() const { return m_tag; }
    void setTag(std::string tag);
    bool compareTag(std::string_view tag) const { return m_tag == tag; }
    int layer() const { return m_layer; }
    void setLayer(int layer);
    // Sets the layer of this object and every descendant.
    void setLayerRecursively(int layer);

    bool activeSelf() const { return m_activeSelf; }
    bool activeInHierarchy() const { return m_activeInHierarchy; }
    void setActive(bool active);

    Transform& transform() { return m_transform; }
    const Transform& transform() const { return m_transform; }
    Engine& engine() const { return *m_engine; }
    // 0: the persistent scene of survivors; otherwise the loaded scene it was built in.
    int sceneId() const { return m_sceneId; }
    bool destroyed() const { return m_pendingDestroy; }
    uint64_t creationIndex() const { return m_creationIndex; }

    // The object keeps ownership and the caller gets a plain pointer. The component is only queued
    // to wake, so the caller can still fill in its fields before its awake hook runs.
    template <class T, class... Args>
    T* addComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        attach(std::move(c));
        return raw;
    }
    // Gives the first match in the order of attachment, or null. T may be a base class, as the
    // match is a dynamic_cast.
    template <class T>
    T* getComponent() const {
        for (auto& c : m_components) {
            if (c->m_pendingDestroy) continue;
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (auto& c : m_components) {
            if (c->m_pendingDestroy) continue;
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        }
        return out;
    }
    // Depth first, this object first; hidden children only when asked.
    template <class T>
    T* getComponentInChildren(bool includeHidden = false) const;
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeHidden = false) const;
    // Starts with this object and climbs to the root, looking at hidden objects too.
    template <class T>
    T* getComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& components() const { return m_components; }

    // Engine side: re-evaluates activeInHierarchy for this subtree after a reparent.
    void hierarchyActivityMayHaveChanged(bool wasActive);

private:
    friend class Scene;
    friend class Engine;
    GameObject(Engine& engine, std::string name, int sceneId, uint64_t creationIndex);
    void attach(std::unique_ptr<Component> c);
    void propagateActive(bool parentActive, bool hiding);
    template <class T>
    void collectInChildren(std::vector<T*>& out, bool includeHidden, bool firstOnly) const;

    Engine* m_engine;
    std::string m_name;
    std::string m_tag = "Untagged";
    int m_layer = 0;
    bool m_activeSelf = true;
    // The own flag combined with those of all ancestors, cached; propagateActive keeps it current.
    bool m_activeInHierarchy = true;
    // Set as soon as destruction is requested; the memory stays until the scene's next
    // flushDestroyed.
    bool m_pendingDestroy = false;
    bool m_doomed = false;  // freed in this end-of-frame flush
    int m_sceneId;
    uint64_t m_creationIndex;
    // Holds a reference back to this object, so its address must stay fixed; the scene keeps
    // objects behind unique_ptr.
    Transform m_transform{*this};
    std::vector<std::unique_ptr<Component>> m_components;
};

template <class T>
void GameObject::collectInChildren(std::vector<T*>& out, bool includeHidden, bool firstOnly) const {
    if (m_pendingDestroy) return;
    // Stopping here drops the whole subtree, which is right because everything below a hidden
    // object is hidden as well.
    if (!includeHidden && !m_activeInHierarchy) return;
    for (auto& c : m_components) {
        if (c->m_pendingDestroy) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) {
            out.push_back(t);
            if (firstOnly) return;
        }
    }
    for (Transform* ch : m_transform.children()) {
        ch->gameObject().collectInChildren(out, includeHidden, firstOnly);
        // A non-empty list means a child found the match, so out must be empty when a firstOnly
        // search begins.
        if (firstOnly && !out.empty()) return;
    }
}

template <class T>
T* GameObject::getComponentInChildren(bool includeHidden) const {
    std::vector<T*> out;
    collectInChildren(out, includeHidden, true);
    return out.empty() ? nullptr : out.front();
}

template <class T>
std::vector<T*> GameObject::getComponentsInChildren(bool includeHidden) const {
    std::vector<T*> out;
    collectInChildren(out, includeHidden, false);
    return out;
}

template <class T>
T* GameObject::getComponentInParent() const {
    for (const Transform* t = &m_transform; t; t = t->parent()) {
        if (auto* c = t->gameObject().getComponent<T>()) return c;
    }
    return nullptr;
}

// Defined here rather than with Component because the body needs the complete GameObject type.
template <class T>
T* Component::getComponent() const {
    return m_gameObject->getComponent<T>();
}

inline Transform& Component::transform() const { return m_gameObject->transform(); }

}  // namespace moat

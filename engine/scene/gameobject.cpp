/*
 * Holds an object's components and carries changes of activity down its subtree. An object is
 * active in the hierarchy when its own flag and those of its ancestors are set; propagateActive
 * stores that result, updates the components, then goes on to the children. Name and tag changes
 * are reported to the scene, which keeps its lookups by them.
 */
#include "engine/scene/gameobject.h"

#include <algorithm>

#include "engine/core/engine.h"

namespace moat {

GameObject::GameObject(Engine& engine, std::string name, int sceneId, uint64_t creationIndex)
    : m_engine(&engine), m_name(std::move(name)), m_sceneId(sceneId), m_creationIndex(creationIndex) {
    registerIn(engine.registry());
}

GameObject::~GameObject() {
    // Components go first: their destructors may still look at the object.
    m_components.clear();
    // The whole subtree is deleted together; just unhook the links.
    if (Transform* p = m_transform.parent()) {
        // In a flush only the root of a destroyed subtree can still have a parent here, because
        // Scene::flushDestroyed cuts the links below it.
        auto& sib = const_cast<std::vector<Transform*>&>(p->children());
        sib.erase(std::remove(sib.begin(), sib.end(), &m_transform), sib.end());
    }
}

void GameObject::setName(std::string name) {
    if (name == m_name) return;
    // The scene needs the old name to find the index entry to remove, and reads the new one from
    // m_name, so m_name must change before the call.
    std::string old = std::move(m_name);
    m_name = std::move(name);
    m_engine->scene().renamed(this, old);
}

void GameObject::setTag(std::string tag) {
    if (tag == m_tag) return;
    std::string old = std::move(m_tag);
    m_tag = std::move(tag);
    m_engine->scene().retagged(this, old);
}

void GameObject::setLayer(int layer) { m_layer = std::clamp(layer, 0, 31); }

void GameObject::setLayerRecursively(int layer) {
    setLayer(layer);
    for (Transform* c : m_transform.children()) c->gameObject().setLayerRecursively(layer);
}

void GameObject::attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->m_gameObject = this;
    raw->m_engine = m_engine;
    raw->registerIn(m_engine->registry());
    m_components.push_back(std::move(c));
    // The back pointers and the registry slot are set by now. awake() is only queued, so the
    // builder can still fill in the component's fields.
    if (auto* b = dynamic_cast<Behaviour*>(raw)) m_engine->behaviourCreated(b);
    raw->m_awakeQueued = true;
    m_engine->scene().queueAwake(raw);
}

void GameObject::setActive(bool active) {
    if (m_activeSelf == active) return;
    m_activeSelf = active;
    m_engine->trace().emit(TraceCat::Obj, [&] {
        return TraceData().field("event", active ? "show" : "hide").field("name", m_name);
    });
    // An object without a parent counts as having an active one.
    Transform* p = m_transform.parent();
    propagateActive(p ? p->gameObject().m_activeInHierarchy : true, !active);
}

void GameObject::propagateActive(bool parentActive, bool hiding) {
    // Showing a child of a hidden parent gives false && true, so nothing changes until the parent
    // is shown.
    bool now = parentActive && m_activeSelf;
    if (now == m_activeInHierarchy) return;
    m_activeInHierarchy = now;
    // Index loops: hooks may add components or children.
    for (size_t i = 0; i < m_components.size(); i++) {
        Component* c = m_components[i].get();
        if (c->m_pendingDestroy) continue;
        if (now) {
            if (c->m_awakeQueued) continue;  // wakes when the build that made it ends
            if (!c->m_awoken) {
                c->callAwake();
            } else {
                c->refreshLive(false);
            }
        } else {
            // Done apart from refreshLive, which does nothing for a behaviour that is already
            // disabled but may still have sequences running.
            if (auto* b = dynamic_cast<Behaviour*>(c)) m_engine->scheduler().stopAll(b);
            c->refreshLive(hiding);
        }
    }
    for (size_t i = 0; i < m_transform.childCount(); i++) {
        m_transform.child(i)->gameObject().propagateActive(now, hiding);
    }
}

void GameObject::hierarchyActivityMayHaveChanged(bool wasActive) {
    Transform* p = m_transform.parent();
    bool parentActive = p ? p->gameObject().m_activeInHierarchy : true;
    // An active object now under a hidden parent gets false here, and its subtree is then hidden.
    bool now = parentActive && m_activeSelf;
    if (now != wasActive) propagateActive(parentActive, !now);
}

}  // namespace moat

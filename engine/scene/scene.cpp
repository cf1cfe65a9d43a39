/*
 * Owns the objects in m_objects and runs their life from creation to deletion. createObject makes
 * and indexes an object, GameObject::attach queues its components, and flushAwakes wakes them when
 * the outermost build scope closes. A destroy without delay takes the object out of the name and
 * tag indexes at once, but its ending hooks and its memory wait for flushDestroyed, so raw
 * pointers stay valid until then. Scene id 0 marks objects that dontDestroyOnLoad has taken out of
 * the active scene.
 */
#include "engine/scene/scene.h"

#include <algorithm>

#include "engine/core/engine.h"

namespace moat {

Scene::~Scene() {
    // Everything goes, survivors too; hooks still see a working engine.
    for (auto& o : m_objects) {
        // Marking sets flags and queues but leaves m_objects alone, so this loop stays valid.
        if (!o->m_pendingDestroy) markDestroyed(o.get());
    }
    flushDestroyed();
}

Scene::BuildScope::~BuildScope() {
    // Nested builds wait for the outermost one: going from 2 to 1 wakes nothing, from 1 to 0 wakes
    // the whole batch.
    if (--m_scene.m_buildDepth == 0) m_scene.flushAwakes();
}

GameObject* Scene::createObject(std::string name, Transform* parent) {
    int sceneId = parent ? parent->gameObject().sceneId() : m_activeId;
    // The rising creation index gives the lookups their order.
    auto obj = std::unique_ptr<GameObject>(new GameObject(m_engine, std::move(name), sceneId, m_nextCreation++));
    GameObject* raw = obj.get();
    m_objects.push_back(std::move(obj));
    indexAdd(m_byName, raw->m_name, raw);
    indexAdd(m_byTag, raw->m_tag, raw);
    if (parent) {
        raw->m_transform.setParent(parent, false);
    }
    m_engine.trace().emit(TraceCat::Obj, [&] { return TraceData().field("event", "create").field("name", raw->m_name); });
    return raw;
}

GameObject* Scene::instantiate(const Prefab& prefab, const Vec3& position, const Quat& rotation, Transform* parent) {
    if (!prefab.build) return nullptr;
    GameObject* obj;
    {
        // The scope closes only after the name, parent and position are set, so awake() sees the
        // finished object. Inside an outer scope the awakes wait for that one.
        BuildScope scope(*this);
        obj = prefab.build(*this);
        if (!obj) return nullptr;
        // A prefab "Door" is found as "Door(Clone)", not as "Door", since setName moves the index
        // entry.
        obj->setName(prefab.name + "(Clone)");
        if (parent) obj->transform().setParent(parent, false);
        obj->transform().setPositionAndRotation(position, rotation);
    }
    return obj;
}

void Scene::addPrefab(Prefab p) {
    std::string name = p.name;
    // Adding a name again replaces the earlier prefab.
    m_prefabs[name] = std::move(p);
}

const Prefab* Scene::prefab(std::string_view name) const {
    auto it = m_prefabs.find(std::string(name));
    return it == m_prefabs.end() ? nullptr : &it->second;
}

void Scene::indexAdd(Index& idx, const std::string& key, GameObject* obj) {
    auto& v = idx[key];
    // Keeps each list in creation order even when an object is renamed late: index 5 joining 3 and
    // 9 gives 3, 5, 9.
    auto pos = std::upper_bound(v.begin(), v.end(), obj, [](GameObject* a, GameObject* b) {
        return a->creationIndex() < b->creationIndex();
    });
    v.insert(pos, obj);
}

void Scene::indexRemove(Index& idx, const std::string& key, GameObject* obj) {
    auto it = idx.find(key);
    if (it == idx.end()) return;
    auto& v = it->second;
    v.erase(std::remove(v.begin(), v.end(), obj), v.end());
    if (v.empty()) idx.erase(it);
}

void Scene::renamed(GameObject* obj, const std::string& oldName) {
    // A marked object has already left the indexes. Adding it again would leave a dangling pointer
    // there once it is freed.
    if (obj->m_pendingDestroy) return;
    indexRemove(m_byName, oldName, obj);
    indexAdd(m_byName, obj->m_name, obj);
}

void Scene::retagged(GameObject* obj, const std::string& oldTag) {
    if (obj->m_pendingDestroy) return;
    indexRemove(m_byTag, oldTag, obj);
    indexAdd(m_byTag, obj->m_tag, obj);
}

GameObject* Scene::find(std::string_view name) const {
    auto it = m_byName.find(std::string(name));
    // With duplicate names the oldest object wins. Hidden objects are found too, as hiding doesn't
    // touch the index.
    return it == m_byName.end() || it->second.empty() ? nullptr : it->second.front();
}

std::vector<GameObject*> Scene::findAll(std::string_view name) const {
    auto it = m_byName.find(std::string(name));
    // The result is a copy, so the caller may destroy or rename objects while walking it.
    return it == m_byName.end() ? std::vector<GameObject*>{} : it->second;
}

GameObject* Scene::findWithTag(std::string_view tag) const {
    auto it = m_byTag.find(std::string(tag));
    return it == m_byTag.end() || it->second.empty() ? nullptr : it->second.front();
}

std::vector<GameObject*> Scene::findAllWithTag(std::string_view tag) const {
    auto it = m_byTag.find(std::string(tag));
    return it == m_byTag.end() ? std::vector<GameObject*>{} : it->second;
}

// Flags the whole subtree but queues only its root, as flushDestroyed walks down from there again.
// A branch that was marked earlier is skipped because it has its own queue entry.
void Scene::markDestroyed(GameObject* root) {
    std::vector<GameObject*> stack{root};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        if (o->m_pendingDestroy) continue;
        o->m_pendingDestroy = true;
        indexRemove(m_byName, o->m_name, o);
        indexRemove(m_byTag, o->m_tag, o);
        for (Transform* c : o->m_transform.children()) stack.push_back(&c->gameObject());
    }
    m_destroyQueue.push_back(root);
}

void Scene::destroy(GameObject* obj, double delaySeconds) {
    if (!obj || obj->m_pendingDestroy) return;
    if (delaySeconds > 0) {
        // Until it is due the object stays active and can be found. At frame time 10 a delay of
        // 2.5 makes it due at 12.5.
        m_delayed.push_back({obj, m_engine.time().frameTime() + delaySeconds});
        return;
    }
    markDestroyed(obj);
}

void Scene::destroy(Component* c) {
    if (!c || c->m_pendingDestroy) return;
    // The component stays attached, and live if it was, until the flush ends it.
    c->m_pendingDestroy = true;
    m_componentDestroyQueue.push_back(c);
}

void Scene::tickDelayedDestroys(double now) {
    if (m_delayed.empty()) return;
    std::vector<GameObject*> due;
    m_delayed.erase(std::remove_if(m_delayed.begin(), m_delayed.end(),
                                   [&](const Delayed& d) {
                                       // Null when the object was freed before its time came; the
                                       // entry is then just dropped.
                                       GameObject* o = d.obj.get();
                                       if (!o) return true;
                                       // The small tolerance absorbs rounding: a due time of 0.1 +
                                       // 0.2 is slightly above 0.3 in doubles, yet counts as
                                       // reached at 0.3.
                                       if (now + 1e-9 < d.due) return false;
                                       due.push_back(o);
                                       return true;
                                   }),
                    m_delayed.end());
    for (GameObject* o : due) destroy(o);
}

void Scene::flushAwakes() {
    // An awake() may create more components, so this repeats until no new batch appears.
    while (!m_pendingAwake.empty()) {
        std::vector<Component*> batch;
        batch.swap(m_pendingAwake);
        // The flags are cleared for the whole batch before any hook runs. If one awake() shows
        // another object of the batch, propagateActive can then wake its components directly, and
        // the m_awoken test below skips them.
        for (Component* c : batch) {
            c->m_awakeQueued = false;
        }
        for (Component* c : batch) {
            // Components of a hidden object are passed over here and wake when propagateActive
            // first shows it.
            if (!c->m_pendingDestroy && !c->m_awoken && c->m_gameObject->activeInHierarchy()) c->callAwake();
        }
    }
}

void Scene::endComponent(Component* c) {
    if (c->m_live) {
        // Leaves the live state first, so onDisable runs before onDestroy.
        c->m_live = false;
        c->onDisable();
    }
    auto* b = dynamic_cast<Behaviour*>(c);
    if (b) m_engine.scheduler().forget(b);
    // A component that never woke, such as one on an object that stayed hidden, gets no onDestroy.
    if (c->m_awoken) c->onDestroy();
    if (b) m_engine.behaviourDestroyed(b);
}

void Scene::flushDestroyed() {
    // Hooks may destroy more: loop until nothing is queued.
    while (!m_destroyQueue.empty() || !m_componentDestroyQueue.empty()) {
        std::vector<Component*> comps;
        comps.swap(m_componentDestroyQueue);
        for (Component* c : comps) {
            GameObject& o = *c->m_gameObject;
            if (o.m_pendingDestroy) continue;  // goes with its object below
            endComponent(c);
            auto& v = o.m_components;
            v.erase(std::remove_if(v.begin(), v.end(), [c](auto& p) { return p.get() == c; }), v.end());
        }

        std::vector<GameObject*> roots;
        roots.swap(m_destroyQueue);
        std::vector<GameObject*> doomed;
        for (GameObject* root : roots) {
            m_engine.trace().emit(TraceCat::Obj,
                                  [&] { return TraceData().field("event", "destroy").field("name", root->m_name); });
            std::vector<GameObject*> stack{root};
            while (!stack.empty()) {
                GameObject* o = stack.back();
                stack.pop_back();
                doomed.push_back(o);
                for (Transform* c : o->m_transform.children()) stack.push_back(&c->gameObject());
            }
        }
        // Hooks run for all the doomed objects before any is freed, so a hook may still look at
        // another object that is going too.
        for (GameObject* o : doomed) {
            // The size is read again on each turn, so a component that a hook adds is ended as
            // well.
            for (size_t i = 0; i < o->m_components.size(); i++) {
                o->m_components[i]->m_pendingDestroy = true;
                endComponent(o->m_components[i].get());
            }
        }
        // Unhook every doomed transform from any parent that survives, then free.
        for (GameObject* o : doomed) {
            o->m_doomed = true;
        }
        for (GameObject* o : doomed) {
            // Without this a child's destructor could reach into a parent that is already freed. A
            // root keeps its own parent link, and its destructor uses that to leave a surviving
            // parent's list.
            for (Transform* c : o->m_transform.children()) c->m_parent = nullptr;
            const_cast<std::vector<Transform*>&>(o->m_transform.children()).clear();
        }
        // Survivors keep their order: A, X, B with X doomed becomes A, B, X, and the erase frees
        // X.
        auto mid = std::stable_partition(m_objects.begin(), m_objects.end(), [](auto& p) { return !p->m_doomed; });
        m_objects.erase(mid, m_objects.end());
    }
}

void Scene::beginScene(std::string name) {
    m_activeName = std::move(name);
    // Objects of the previous scene keep their old id, so unloadActive must run before this to
    // remove them.
    m_activeId = m_nextSceneId++;
}

void Scene::unloadActive() {
    for (auto& o : m_objects) {
        // Only roots are picked, as marking takes their children along.
        if (o->m_sceneId == m_activeId && !o->m_pendingDestroy && !o->m_transform.parent()) markDestroyed(o.get());
    }
    flushDestroyed();
}

bool Scene::dontDestroyOnLoad(GameObject* obj) {
    if (!obj || obj->m_pendingDestroy) return false;
    GameObject* root = &obj->m_transform.root()->gameObject();
    for (auto& o : m_objects) {
        GameObject* other = o.get();
        // Another root of the same name with id 0 means an earlier copy already persists, as when
        // a scene is loaded twice. The newcomer is then destroyed and the caller gets false.
        // Leaving out root itself lets a repeated call for the same object succeed.
        if (other != root && other->m_sceneId == 0 && !other->m_pendingDestroy && !other->m_transform.parent() &&
            other->m_name == root->m_name) {
            markDestroyed(root);
            return false;
        }
    }
    // The whole tree moves to id 0, even when obj is only a child in it.
    std::vector<GameObject*> stack{root};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        o->m_sceneId = 0;
        for (Transform* c : o->m_transform.children()) stack.push_back(&c->gameObject());
    }
    return true;
}

}  // namespace moat

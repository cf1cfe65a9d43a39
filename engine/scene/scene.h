#pragma once
// The objects of the loaded scenes: creation, look-up, templates, destruction and survivors.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/math/math.h"
#include "engine/scene/gameobject.h"

namespace moat {

class Engine;
class Scene;

// A template: a named builder. instantiate() names its copies "<name>(Clone)".
struct Prefab {
    std::string name;
    std::function<GameObject*(Scene&)> build;
    explicit operator bool() const { return static_cast<bool>(build); }
};

class Scene {
public:
    explicit Scene(Engine& engine) : m_engine(engine) {}
    ~Scene();

    // Creates an object in the scene being built or played; its components wake when the current
    // build (or, outside a build, the current phase of the frame) ends.
    GameObject* createObject(std::string name, Transform* parent = nullptr);
    GameObject* instantiate(const Prefab& prefab, const Vec3& position, const Quat& rotation = kIdentity,
                            Transform* parent = nullptr);
    GameObject* instantiate(const Prefab& prefab) { return instantiate(prefab, vec3::zero); }

    // Queued to the end of the frame (with children); a delay in seconds of game time.
    void destroy(GameObject* obj, double delaySeconds = 0);
    void destroy(Component* c);

    // Look-ups search every object of the loaded scenes, hidden ones too, in creation order, and never
    // objects that are destroyed or queued for destruction. A miss returns null.
    GameObject* find(std::string_view name) const;
    GameObject* findWithTag(std::string_view tag) const;
    std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
    std::vector<GameObject*> findAll(std::string_view name) const;
    template <class T>
    T* findComponent(bool includeHidden = false) const;
    template <class T>
    std::vector<T*> findComponents(bool includeHidden = false) const;

    // Moves a root object into the persistent scene. A second survivor with the same name is
    // destroyed at once, so copies do not pile up across loads. Returns false in that case.
    bool dontDestroyOnLoad(GameObject* obj);

    const std::string& activeSceneName() const { return m_activeName; }
    int activeSceneId() const { return m_activeId; }
    size_t objectCount() const { return m_objects.size(); }
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return m_objects; }

    // Named templates, for scene data that refers to them by name.
    void addPrefab(Prefab p);
    const Prefab* prefab(std::string_view name) const;

    // A build scope: components created inside wake together when the outermost scope closes.
    class BuildScope {
    public:
        explicit BuildScope(Scene& s) : m_scene(s) { s.m_buildDepth++; }
        ~BuildScope();
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;

    private:
        Scene& m_scene;
    };

    // Engine side.
    void queueAwake(Component* c) { m_pendingAwake.push_back(c); }
    void flushAwakes();
    void tickDelayedDestroys(double now);
    void flushDestroyed();
    void beginScene(std::string name);
    // Destroys every object that is not a survivor, at once (between frames).
    void unloadActive();
    void renamed(GameObject* obj, const std::string& oldName);
    void retagged(GameObject* obj, const std::string& oldTag);

private:
    void markDestroyed(GameObject* obj);
    void endComponent(Component* c);
    void reallyDestroy(GameObject* obj);
    using Index = std::unordered_map<std::string, std::vector<GameObject*>>;
    static void indexAdd(Index& idx, const std::string& key, GameObject* obj);
    static void indexRemove(Index& idx, const std::string& key, GameObject* obj);

    Engine& m_engine;
    std::vector<std::unique_ptr<GameObject>> m_objects;  // creation order
    Index m_byName, m_byTag;
    std::vector<Component*> m_pendingAwake;
    std::vector<GameObject*> m_destroyQueue;
    std::vector<Component*> m_componentDestroyQueue;
    struct Delayed {
        Ref<GameObject> obj;
        double due;
    };
    std::vector<Delayed> m_delayed;
    std::unordered_map<std::string, Prefab> m_prefabs;
    std::string m_activeName;
    int m_activeId = 0;
    int m_nextSceneId = 1;
    int m_buildDepth = 0;
    uint64_t m_nextCreation = 1;
};

template <class T>
T* Scene::findComponent(bool includeHidden) const {
    for (auto& o : m_objects) {
        if (o->destroyed() || (!includeHidden && !o->activeInHierarchy())) continue;
        if (auto* c = o->getComponent<T>()) return c;
    }
    return nullptr;
}

template <class T>
std::vector<T*> Scene::findComponents(bool includeHidden) const {
    std::vector<T*> out;
    for (auto& o : m_objects) {
        if (o->destroyed() || (!includeHidden && !o->activeInHierarchy())) continue;
        for (T* c : o->getComponents<T>()) out.push_back(c);
    }
    return out;
}

}  // namespace moat

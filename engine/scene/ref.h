#pragma once
// Generation-checked references to scene objects and components. A reference to something that has
// been destroyed reads as null, so behaviours may keep references across frames safely.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace moat {

class Object;

// Every scene object and component owns one slot here; destroying it bumps the slot's generation.
class Registry {
public:
    struct Handle {
        uint32_t index = 0;
        uint32_t generation = 0;
    };
    Handle add(Object* obj);
    void remove(Handle h);
    Object* lookup(Handle h) const {
        if (h.index >= m_slots.size()) return nullptr;
        const Slot& s = m_slots[h.index];
        return s.generation == h.generation ? s.object : nullptr;
    }
    size_t liveCount() const { return m_slots.size() - m_free.size(); }

private:
    struct Slot {
        Object* object = nullptr;
        uint32_t generation = 1;
    };
    std::vector<Slot> m_slots;
    std::vector<uint32_t> m_free;
};

// Base of everything a Ref can point at.
class Object {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();
    Registry::Handle handle() const { return m_handle; }
    Registry* registry() const { return m_registry; }

protected:
    void registerIn(Registry& r) {
        m_registry = &r;
        m_handle = r.add(this);
    }

private:
    Registry* m_registry = nullptr;
    Registry::Handle m_handle;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) {  // NOLINT: implicit on purpose, fields are assigned from pointers
        if (p) {
            m_registry = p->registry();
            m_handle = p->handle();
        }
    }
    template <class U>
    Ref(const Ref<U>& o) : Ref(static_cast<T*>(o.get())) {}

    T* get() const {
        if (!m_registry) return nullptr;
        return static_cast<T*>(m_registry->lookup(m_handle));
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }

private:
    Registry* m_registry = nullptr;
    Registry::Handle m_handle;
};

}  // namespace moat

// Turns the scene descriptions (Shape, LightSpec) into engine components: colliders, mesh renderers,
// navigation geometry and lights. Meshes are the unit primitives scaled to each shape's size and
// shared between shapes of the same size; materials are shared between shapes that look alike, so
// the renderer can batch the static house.
#include <cstdio>
#include <map>
#include <tuple>

#include "engine/render/primitives.h"
#include "content/assets/textures/textures.h"
#include "content/scenes/house/vocab.h"
#include "engine/nav/nav_geometry.h"
#include "engine/physics/colliders.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"

namespace moat::house {

namespace {

struct MeshKey {
    Shape::Kind kind;
    int sx, sy, sz, cx, cy, cz;  // size and centre in millimetres
    bool operator<(const MeshKey& o) const {
        return std::tie(kind, sx, sy, sz, cx, cy, cz) < std::tie(o.kind, o.sx, o.sy, o.sz, o.cx, o.cy, o.cz);
    }
};

struct MaterialKey {
    std::string texture, shader;
    int r, g, b, a, units;
    bool operator<(const MaterialKey& o) const {
        return std::tie(texture, shader, r, g, b, a, units) < std::tie(o.texture, o.shader, o.r, o.g, o.b, o.a, o.units);
    }
};

int mm(float v) { return static_cast<int>(std::lround(v * 1000.0f)); }

MeshPtr unitMesh(Shape::Kind k) {
    switch (k) {
        case Shape::Kind::Box: return meshes::box();
        case Shape::Kind::Cylinder: return meshes::cylinder();
        case Shape::Kind::Sphere: return meshes::sphere();
        case Shape::Kind::Capsule: return meshes::capsule();
        case Shape::Kind::Quad: return meshes::quad();
    }
    return meshes::box();
}

// The unit primitives' own sizes: the cylinder and capsule are 1 wide and 2 tall.
Vec3 unitSize(Shape::Kind k) {
    return (k == Shape::Kind::Cylinder || k == Shape::Kind::Capsule) ? Vec3(1, 2, 1) : Vec3(1, 1, 1);
}

class Materialiser {
public:
    MeshPtr mesh(const Shape& s) {
        Vec3 size = s.kind == Shape::Kind::Quad ? Vec3(s.size.x, s.size.y, 1) : s.size;
        MeshKey key{s.kind, mm(size.x), mm(size.y), mm(size.z), mm(s.center.x), mm(s.center.y), mm(s.center.z)};
        auto it = m_meshes.find(key);
        if (it != m_meshes.end()) return it->second;
        MeshPtr unit = unitMesh(s.kind);
        auto m = std::make_shared<Mesh>(*unit);
        Vec3 scale = size / unitSize(s.kind);
        // A shape may sit off its object's origin (a door leaf beside its hinge).
        for (Vec3& p : m->positions) p = p * scale + s.center;
        // Normals of a non-uniformly scaled mesh go by the inverse scale.
        for (Vec3& n : m->normals) n = normalizeSafe(n / glm::max(scale, Vec3(1e-4f)));
        m->recalculateBounds();
        m_meshes[key] = m;
        return m;
    }

    MaterialPtr material(const Look& look) {
        MaterialKey key{look.texture, look.shader, mm(look.color.r), mm(look.color.g), mm(look.color.b),
                        mm(look.color.a), mm(look.unitsPerRepeat)};
        auto it = m_materials.find(key);
        if (it != m_materials.end()) return it->second;
        MaterialPtr m = Material::make(look.shader, look.color);
        if (!look.texture.empty()) {
            m->mainTexture = textures::get(look.texture);
            if (!m->mainTexture) std::fprintf(stderr, "moathouse: no texture named '%s'\n", look.texture.c_str());
            m->worldUVUnits = look.unitsPerRepeat;
        }
        m->name = look.texture.empty() ? "plain" : look.texture;
        m_materials[key] = m;
        return m;
    }

    std::shared_ptr<const CollisionMesh> hull(const Shape& s) {
        MeshPtr m = mesh(s);
        auto it = m_hulls.find(m.get());
        if (it != m_hulls.end()) return it->second;
        auto c = std::make_shared<CollisionMesh>();
        // Collider centres are applied by the collider, so the hull is about the shape's own centre.
        for (const Vec3& p : m->positions) c->vertices.push_back(p - s.center);
        c->indices = m->indices;
        m_hulls[m.get()] = c;
        return c;
    }

private:
    std::map<MeshKey, MeshPtr> m_meshes;
    std::map<MaterialKey, MaterialPtr> m_materials;
    std::map<const Mesh*, std::shared_ptr<const CollisionMesh>> m_hulls;
};

void addCollider(Materialiser& mat, GameObject& o, const Shape& s) {
    bool trigger = s.body == Body::Trigger;
    switch (s.kind) {
        case Shape::Kind::Box:
        case Shape::Kind::Quad: {
            auto* c = o.addComponent<BoxCollider>();
            c->setCenter(s.center);
            c->setSize(s.kind == Shape::Kind::Quad ? Vec3(s.size.x, s.size.y, 0.02f) : s.size);
            c->setIsTrigger(trigger);
            break;
        }
        case Shape::Kind::Sphere: {
            auto* c = o.addComponent<SphereCollider>();
            c->setCenter(s.center);
            c->setRadius(s.size.x * 0.5f);
            c->setIsTrigger(trigger);
            break;
        }
        case Shape::Kind::Capsule: {
            auto* c = o.addComponent<CapsuleCollider>();
            c->setCenter(s.center);
            c->setRadius(s.size.x * 0.5f);
            c->setHeight(s.size.y);
            c->setIsTrigger(trigger);
            break;
        }
        case Shape::Kind::Cylinder: {
            auto* c = o.addComponent<MeshCollider>();
            c->setMesh(mat.hull(s));
            c->setConvex(true);
            c->setCenter(s.center);
            c->setIsTrigger(trigger);
            break;
        }
    }
}

void addNav(GameObject& o, const Shape& s) {
    // Only boxes take part in the bake; round props are small enough to leave to avoidance.
    if (s.kind != Shape::Kind::Box || s.nav == NavArea::None) return;
    auto* n = o.addComponent<NavGeometry>();
    Vec3 size = s.size;
    Vec3 center = s.center;
    // A NotWalkable volume bakes as solid geometry whose top is never stood on: whatever floor it
    // covers drops out of the mesh, and nothing above it is touched.
    n->setBox(center, size);
    n->setArea(s.nav == NavArea::Walkable ? moat::NavArea::Walkable : moat::NavArea::Blocking);
    n->setAgentMask(s.navAgents);
}

}  // namespace

void materialise(Engine& engine) {
    Materialiser mat;
    Scene::BuildScope scope(engine.scene());
    // Index loop: adding components does not add objects, but keep it safe anyway.
    const auto& objects = engine.scene().objects();
    for (size_t i = 0; i < objects.size(); i++) {
        GameObject& o = *objects[i];
        for (Shape* s : o.getComponents<Shape>()) {
            if (s->made) continue;
            s->made = true;
            if (s->body != Body::Visual) addCollider(mat, o, *s);
            addNav(o, *s);
            if (s->visible && s->body != Body::Trigger) {
                o.addComponent<MeshRenderer>(mat.mesh(*s), mat.material(s->look));
            }
        }
        if (LightSpec* l = o.getComponent<LightSpec>(); l && !l->made) {
            l->made = true;
            auto* light = o.addComponent<Light>();
            light->type = l->type == LightSpec::Type::Point
                              ? LightType::Point
                              : (l->type == LightSpec::Type::Spot ? LightType::Spot : LightType::Directional);
            light->color = l->color;
            light->intensity = l->intensity;
            light->range = l->range;
            light->spotAngle = l->spotAngle;
        }
    }
}

}  // namespace moat::house

/*
 * Keeps a component's mesh and its material slots, and records when either is replaced. Enabling
 * attaches the component to the renderer service, which fills in m_service; disabling or
 * destruction detaches it again. m_materials and m_owned are parallel lists that must keep the
 * same length: a true flag marks a material private to this component, so property writes may
 * change it in place.
 */
#include "engine/render/mesh_renderer.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/render/renderer.h"
#include "engine/scene/gameobject.h"

namespace moat {

MeshRenderer::MeshRenderer(MeshPtr mesh, MaterialPtr material) : m_mesh(std::move(mesh)) {
    if (material) {
        m_materials.push_back(std::move(material));
        m_owned.push_back(false);
    }
}

MeshRenderer::~MeshRenderer() {
    if (m_service) m_service->detach(this);
}

void MeshRenderer::onEnable() {
    if (auto* r = engine().findService<Renderer>()) r->attach(this);
}

void MeshRenderer::onDisable() {
    if (m_service) m_service->detach(this);
}

// Renderer::prepare() compares this counter with m_batchedVersion, so a replacement that skipped
// this call would leave the object drawn from its old batch.
void MeshRenderer::changed() { m_bindVersion++; }

void MeshRenderer::setMesh(MeshPtr mesh) {
    m_mesh = std::move(mesh);
    changed();
}

const MaterialPtr& MeshRenderer::sharedMaterial() const {
    static const MaterialPtr kNone;
    return m_materials.empty() ? kNone : m_materials.front();
}

void MeshRenderer::setSharedMaterial(MaterialPtr m) {
    if (m_materials.empty()) {
        m_materials.push_back(std::move(m));
        m_owned.push_back(false);
    } else {
        m_materials[0] = std::move(m);
        m_owned[0] = false;
    }
    changed();
}

void MeshRenderer::setSharedMaterials(std::vector<MaterialPtr> ms) {
    m_materials = std::move(ms);
    m_owned.assign(m_materials.size(), false);
    changed();
}

void MeshRenderer::setMaterial(MaterialPtr m) {
    setSharedMaterial(std::move(m));
    // Set after the call, which clears the flag; the call also makes sure that slot 0 exists.
    m_owned[0] = true;
}

Material& MeshRenderer::material(size_t slot) {
    if (slot >= m_materials.size()) {
        m_materials.resize(slot + 1);
        m_owned.resize(slot + 1, false);
    }
    if (!m_owned[slot] || !m_materials[slot]) {
        // The copy has a new address, and batches are keyed by material address, so changed() must
        // follow to move the object to another batch. Later calls return the same copy without a
        // bump.
        m_materials[slot] = m_materials[slot] ? std::make_shared<Material>(*m_materials[slot])
                                              : std::make_shared<Material>();
        m_owned[slot] = true;
        changed();
    }
    return *m_materials[slot];
}

Bounds MeshRenderer::worldBounds() const {
    // Without a mesh the box has zero size and sits at the object's position.
    if (!m_mesh) return {transform().position(), Vec3(0)};
    return m_mesh->bounds().transformed(transform().localToWorld());
}

namespace {
// Points at the built-in float a "Material.*" name stands for, or null (named floats are separate).
float* materialField(Material& m, std::string_view prop) {
    if (prop == "color.r" || prop == "_Color.r") return &m.color.r;
    if (prop == "color.g" || prop == "_Color.g") return &m.color.g;
    if (prop == "color.b" || prop == "_Color.b") return &m.color.b;
    if (prop == "color.a" || prop == "_Color.a") return &m.color.a;
    if (prop == "mainTextureOffset.x") return &m.mainTextureOffset.x;
    if (prop == "mainTextureOffset.y") return &m.mainTextureOffset.y;
    if (prop == "mainTextureScale.x") return &m.mainTextureScale.x;
    if (prop == "mainTextureScale.y") return &m.mainTextureScale.y;
    return nullptr;
}
constexpr std::string_view kPrefix = "Material.";
}  // namespace

bool MeshRenderer::setFloatProperty(std::string_view name, float value) {
    if (name.substr(0, kPrefix.size()) != kPrefix) return false;
    std::string_view prop = name.substr(kPrefix.size());
    if (prop.empty()) return false;
    Material& m = material(0);
    if (float* f = materialField(m, prop)) {
        *f = value;
        return true;
    }
    // A dotted name that matched no built-in field is refused, so "Material.color.x" does not
    // become a named float, while "Material.glow" does.
    if (prop.find('.') != std::string_view::npos) return false;
    m.setFloat(prop, value);
    return true;
}

bool MeshRenderer::getFloatProperty(std::string_view name, float& value) const {
    if (name.substr(0, kPrefix.size()) != kPrefix || m_materials.empty() || !m_materials[0]) return false;
    std::string_view prop = name.substr(kPrefix.size());
    // Reads use the material in place, shared or not; materialField() needs a non-const reference,
    // but nothing is written through it here.
    Material& m = *m_materials[0];
    if (float* f = materialField(m, prop)) {
        value = *f;
        return true;
    }
    if (!m.hasFloat(prop)) return false;
    value = m.getFloat(prop);
    return true;
}

}  // namespace moat

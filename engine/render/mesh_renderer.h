#pragma once
// Draws a mesh with one material per sub-mesh. Materials are shared until written through
// material(): the first write gives this renderer a copy of its own, so fading one copy of a template
// never fades the others.
#include <cstdint>
#include <vector>

#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/scene/component.h"

namespace moat {

struct StaticBatch;

class MeshRenderer : public Component {
public:
    MeshRenderer() = default;
    MeshRenderer(MeshPtr mesh, MaterialPtr material);
    ~MeshRenderer() override;

    const MeshPtr& mesh() const { return m_mesh; }
    void setMesh(MeshPtr mesh);

    // The shared material of slot 0 (null if none).
    const MaterialPtr& sharedMaterial() const;
    void setSharedMaterial(MaterialPtr m);
    const std::vector<MaterialPtr>& sharedMaterials() const { return m_materials; }
    void setSharedMaterials(std::vector<MaterialPtr> ms);
    // This renderer's own material of a slot, copied from the shared one on first use (a default lit
    // material if the slot is empty). Use it to change how this one object looks.
    Material& material(size_t slot = 0);
    // Makes `m` this renderer's own material of slot 0 (no further copy is made on write).
    void setMaterial(MaterialPtr m);
    size_t materialCount() const { return m_materials.size(); }
    bool ownsMaterial(size_t slot = 0) const { return slot < m_owned.size() && m_owned[slot]; }

    // The world-space box around the mesh.
    Bounds worldBounds() const;
    // True while the renderer sits in a static batch (it has not moved lately).
    bool batched() const { return !m_batches.empty(); }

    // "Material.color.r/g/b/a", "Material._Color.r/g/b/a", "Material.mainTextureOffset.x/y" and
    // "Material.<name>" for named floats. Writes go to this renderer's own copy; reads do not copy.
    bool setFloatProperty(std::string_view name, float value) override;
    bool getFloatProperty(std::string_view name, float& value) const override;

protected:
    void onEnable() override;
    void onDisable() override;

private:
    friend class Renderer;
    void changed();

    MeshPtr m_mesh;
    std::vector<MaterialPtr> m_materials;
    std::vector<bool> m_owned;
    Renderer* m_service = nullptr;
    size_t m_slot = 0;            // index in the renderer's list
    uint64_t m_bindVersion = 1;   // bumped when the mesh or a material is replaced
    uint64_t m_batchedVersion = 0;
    uint64_t m_lastStamp = 0;     // transform change stamp seen last frame
    int m_quietFrames = 0;        // frames since it last moved
    std::vector<StaticBatch*> m_batches;
};

}  // namespace moat

#pragma once
// Materials: a shader by name, a colour with alpha, a main texture with offset and scale, named float
// and colour properties, and a render queue. Renderers share materials through MaterialPtr; writing
// through MeshRenderer::material() gives that renderer a copy of its own first.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/math/math.h"
#include "engine/render/image.h"

namespace moat {

// The shaders the renderer knows. Lit and Unlit are opaque; Transparent (lit) and Fade (unlit) blend
// with what is behind them by the colour's alpha and do not write depth.
enum class ShaderKind { Lit, Unlit, Transparent, Fade };

// The name of a shader kind, and the kind of a name ("lit", "unlit", "transparent", "fade"; case and
// surrounding spaces do not matter). Unknown names return false.
const char* shaderName(ShaderKind k);
bool shaderByName(std::string_view name, ShaderKind& out);

namespace renderqueue {
constexpr int kGeometry = 2000;
constexpr int kAlphaTest = 2450;
constexpr int kTransparent = 3000;
constexpr int kOverlay = 4000;
// Queues from here up are drawn after the opaque ones, sorted back to front.
constexpr int kFirstTransparent = 2501;
}  // namespace renderqueue

class Material {
public:
    Material() = default;
    explicit Material(ShaderKind shader, Vec4 c = {1, 1, 1, 1}) : color(c), m_shader(shader) {}
    static std::shared_ptr<Material> make(std::string_view shader = "lit", Vec4 color = {1, 1, 1, 1});

    std::string name;

    ShaderKind shader() const { return m_shader; }
    // Changes the shader; an unknown name is refused and the shader stays as it was.
    bool setShader(std::string_view name);
    void setShader(ShaderKind k) { m_shader = k; }
    bool transparentShader() const { return m_shader == ShaderKind::Transparent || m_shader == ShaderKind::Fade; }

    Vec4 color{1, 1, 1, 1};
    ImagePtr mainTexture;
    Vec2 mainTextureOffset{0, 0};
    Vec2 mainTextureScale{1, 1};
    // Added to the lit colour regardless of lights: lamps, glowing eyes.
    Vec3 emission{0, 0, 0};
    // When above 0, texture coordinates come from the world position (units per repeat, projected
    // along the surface's main axis) instead of the mesh: walls of any size share one material, so
    // they batch.
    float worldUVUnits = 0;

    // The queue this material draws in: the explicit one if set, otherwise 2000 for opaque shaders
    // and 3000 for blended ones.
    int renderQueue() const;
    void setRenderQueue(int q) { m_renderQueue = q; }  // -1: from the shader
    bool drawsTransparent() const { return renderQueue() >= renderqueue::kFirstTransparent; }

    // Named properties. "_Color" is the main colour and "_EmissionColor" the emission; "_MainTex"
    // is the main texture. Other names are kept for the game to read back.
    void setFloat(std::string_view name, float v);
    float getFloat(std::string_view name, float fallback = 0) const;
    bool hasFloat(std::string_view name) const;
    void setColor(std::string_view name, const Vec4& c);
    Vec4 getColor(std::string_view name) const;
    void setTexture(std::string_view name, ImagePtr image);
    ImagePtr getTexture(std::string_view name) const;

private:
    ShaderKind m_shader = ShaderKind::Lit;
    int m_renderQueue = -1;
    std::map<std::string, float, std::less<>> m_floats;
    std::map<std::string, Vec4, std::less<>> m_colors;
    std::map<std::string, ImagePtr, std::less<>> m_textures;
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace moat

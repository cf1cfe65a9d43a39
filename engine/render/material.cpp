/*
 * Maps shader names to kinds and stores a material's properties. The names "_Color",
 * "_EmissionColor" and "_MainTex" lead to the public fields, so access by name and by field sees
 * the same value; other names live in per-type maps.
 */
#include "engine/render/material.h"

#include <cctype>
#include <string>

namespace moat {

const char* shaderName(ShaderKind k) {
    switch (k) {
        case ShaderKind::Lit: return "lit";
        case ShaderKind::Unlit: return "unlit";
        case ShaderKind::Transparent: return "transparent";
        case ShaderKind::Fade: return "fade";
    }
    return "lit";
}

bool shaderByName(std::string_view name, ShaderKind& out) {
    while (!name.empty() && std::isspace(static_cast<unsigned char>(name.front()))) name.remove_prefix(1);
    while (!name.empty() && std::isspace(static_cast<unsigned char>(name.back()))) name.remove_suffix(1);
    std::string low;
    for (char c : name) low += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Comparing against shaderName keeps the spellings in one place, but a new kind must also be
    // added to this list to be found. On failure out is left untouched.
    for (ShaderKind k : {ShaderKind::Lit, ShaderKind::Unlit, ShaderKind::Transparent, ShaderKind::Fade}) {
        if (low == shaderName(k)) {
            out = k;
            return true;
        }
    }
    return false;
}

std::shared_ptr<Material> Material::make(std::string_view shader, Vec4 color) {
    auto m = std::make_shared<Material>();
    // The result is ignored: an unknown name leaves the new material with its default, Lit.
    m->setShader(shader);
    m->color = color;
    return m;
}

bool Material::setShader(std::string_view name) {
    ShaderKind k;
    if (!shaderByName(name, k)) return false;
    m_shader = k;
    return true;
}

int Material::renderQueue() const {
    // Zero and above is an explicit queue and overrides the shader, so an opaque material given
    // 3000 is drawn among the transparent ones.
    if (m_renderQueue >= 0) return m_renderQueue;
    return transparentShader() ? renderqueue::kTransparent : renderqueue::kGeometry;
}

void Material::setFloat(std::string_view name, float v) {
    // The maps' std::less<> allows lookup by string_view, so a std::string is built only when a
    // name is first stored.
    auto it = m_floats.find(name);
    if (it == m_floats.end()) m_floats.emplace(std::string(name), v);
    else it->second = v;
}

float Material::getFloat(std::string_view name, float fallback) const {
    auto it = m_floats.find(name);
    return it == m_floats.end() ? fallback : it->second;
}

bool Material::hasFloat(std::string_view name) const { return m_floats.find(name) != m_floats.end(); }

void Material::setColor(std::string_view name, const Vec4& c) {
    if (name == "_Color") {
        color = c;
    } else if (name == "_EmissionColor") {
        // Emission has no alpha: setting (1, 0.5, 0, 0.2) reads back as (1, 0.5, 0, 1).
        emission = Vec3(c);
    } else {
        auto it = m_colors.find(name);
        if (it == m_colors.end()) m_colors.emplace(std::string(name), c);
        else it->second = c;
    }
}

Vec4 Material::getColor(std::string_view name) const {
    if (name == "_Color") return color;
    if (name == "_EmissionColor") return Vec4(emission, 1);
    auto it = m_colors.find(name);
    // An absent colour reads as transparent black, the same as one stored with that value.
    return it == m_colors.end() ? Vec4(0, 0, 0, 0) : it->second;
}

void Material::setTexture(std::string_view name, ImagePtr image) {
    if (name == "_MainTex") {
        mainTexture = std::move(image);
        return;
    }
    auto it = m_textures.find(name);
    if (it == m_textures.end()) m_textures.emplace(std::string(name), std::move(image));
    else it->second = std::move(image);
}

ImagePtr Material::getTexture(std::string_view name) const {
    if (name == "_MainTex") return mainTexture;
    auto it = m_textures.find(name);
    return it == m_textures.end() ? nullptr : it->second;
}

}  // namespace moat

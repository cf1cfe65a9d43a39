#pragma once
// A camera: draws the scene from its object's position and rotation. Several can be enabled at once;
// they draw in order of depth, so the highest depth ends up on top.
#include <cstdint>

#include "engine/math/math.h"
#include "engine/scene/component.h"

namespace moat {

enum class CameraClear {
    Skybox,      // the sky colour of the render settings
    SolidColor,  // the camera's background colour
    DepthOnly,   // keep the colour of the cameras below, clear depth
    Nothing,
};

struct ScreenRay {
    Vec3 origin;
    Vec3 direction;  // unit length
    Vec3 pointAt(float d) const { return origin + direction * d; }
};

class Camera : public Component {
public:
    ~Camera() override;

    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    float depth = 0.0f;
    CameraClear clearFlags = CameraClear::Skybox;
    Vec4 backgroundColor{0, 0, 0, 1};
    uint32_t cullingMask = 0xffffffffu;  // layers drawn

    // World to camera space (left-handed: the camera looks along +z).
    Mat4 viewMatrix() const;
    // Camera space to OpenGL clip space for a width/height ratio.
    Mat4 projectionMatrix(float aspect) const;
    static Mat4 perspective(float fovDeg, float aspect, float nearClip, float farClip);

    // Screen points are in pixels of the app's screen size, origin at the top left, like pointer input.
    // worldToScreenPoint returns z = distance along the view direction (negative: behind the camera).
    Vec3 worldToScreenPoint(const Vec3& world) const;
    ScreenRay screenPointToRay(const Vec2& screen) const;
    float aspect() const;

    bool setFloatProperty(std::string_view name, float value) override;
    bool getFloatProperty(std::string_view name, float& value) const override;

protected:
    void onEnable() override;
    void onDisable() override;

private:
    friend class Renderer;
    Renderer* m_service = nullptr;
    uint64_t m_order = 0;  // registration order, breaks depth ties
};

}  // namespace moat

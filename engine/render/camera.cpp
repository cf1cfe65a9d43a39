/*
 * Registers the camera with the Renderer while enabled, and derives matrices and screen
 * conversions from its transform and lens fields. worldToScreenPoint takes a point through
 * viewMatrix and projectionMatrix to pixels; screenPointToRay undoes those steps by hand, so a
 * changed convention on one side must be matched on the other.
 */
#include "engine/render/camera.h"

#include "engine/core/engine.h"
#include "engine/render/renderer.h"
#include "engine/scene/gameobject.h"

namespace moat {

Camera::~Camera() {
    if (m_service) m_service->detach(this);
}

void Camera::onEnable() {
    if (auto* r = engine().findService<Renderer>()) r->attach(this);
}

void Camera::onDisable() {
    if (m_service) m_service->detach(this);
}

Mat4 Camera::viewMatrix() const {
    const Transform& t = transform();
    // The conjugate is the inverse only while the rotation is a unit quaternion; the object's
    // scale plays no part.
    return glm::mat4_cast(glm::conjugate(t.rotation())) * glm::translate(Mat4(1.0f), -t.position());
}

Mat4 Camera::perspective(float fovDeg, float aspect, float n, float f) {
    // Left-handed camera space (+z ahead) to GL clip space, depth -1 at near and +1 at far. No axis
    // is mirrored, so clockwise front faces stay clockwise on screen.
    const float t = 1.0f / std::tan(fovDeg * kDeg2Rad * 0.5f);
    Mat4 p(0.0f);
    p[0][0] = t / (aspect > 0 ? aspect : 1.0f);
    p[1][1] = t;
    p[2][2] = (f + n) / (f - n);
    p[2][3] = 1.0f;
    // With near 1 and far 3 the depth terms are 2 and -3: z = 1 gives -1 over w = 1, and z = 3
    // gives 3 over w = 3.
    p[3][2] = -2.0f * f * n / (f - n);
    return p;
}

Mat4 Camera::projectionMatrix(float a) const { return perspective(fieldOfView, a, nearClipPlane, farClipPlane); }

float Camera::aspect() const {
    const App& a = engine().app();
    return a.screenHeight() > 0 ? static_cast<float>(a.screenWidth()) / a.screenHeight() : 1.0f;
}

Vec3 Camera::worldToScreenPoint(const Vec3& world) const {
    const App& a = engine().app();
    Vec4 view = viewMatrix() * Vec4(world, 1.0f);
    Vec4 clip = projectionMatrix(aspect()) * view;
    // w equals the view depth, so a point level with the camera would divide by zero without this
    // floor. Points behind keep a negative w and come out mirrored: check the returned z.
    float w = std::abs(clip.w) > 1e-6f ? clip.w : 1e-6f;
    float nx = clip.x / w, ny = clip.y / w;
    return {(nx * 0.5f + 0.5f) * a.screenWidth(), (0.5f - ny * 0.5f) * a.screenHeight(), view.z};
}

ScreenRay Camera::screenPointToRay(const Vec2& screen) const {
    const App& a = engine().app();
    float nx = a.screenWidth() > 0 ? screen.x / a.screenWidth() * 2.0f - 1.0f : 0.0f;
    float ny = a.screenHeight() > 0 ? 1.0f - screen.y / a.screenHeight() * 2.0f : 0.0f;
    const float t = std::tan(fieldOfView * kDeg2Rad * 0.5f);
    // At 60 degrees t is about 0.577, so the top edge, ny = 1, gives y = 0.577 one unit ahead.
    Vec3 local{nx * t * aspect(), ny * t, 1.0f};
    const Transform& tr = transform();
    Vec3 dir = glm::normalize(tr.rotation() * local);
    return {tr.position() + dir * nearClipPlane, dir};
}

bool Camera::setFloatProperty(std::string_view name, float value) {
    if (name == "Camera.fieldOfView") fieldOfView = value;
    else if (name == "Camera.nearClipPlane") nearClipPlane = value;
    else if (name == "Camera.farClipPlane") farClipPlane = value;
    else return false;
    return true;
}

bool Camera::getFloatProperty(std::string_view name, float& value) const {
    if (name == "Camera.fieldOfView") value = fieldOfView;
    else if (name == "Camera.nearClipPlane") value = nearClipPlane;
    else if (name == "Camera.farClipPlane") value = farClipPlane;
    else return false;
    return true;
}

}  // namespace moat

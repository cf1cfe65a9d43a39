#pragma once
// Point, spot and directional lights. A light's reach ends at its range; spots also at their cone.
#include "engine/math/math.h"
#include "engine/scene/component.h"

namespace moat {

enum class LightType { Directional, Point, Spot };

class Light : public Component {
public:
    ~Light() override;

    LightType type = LightType::Point;
    Vec3 color{1, 1, 1};
    float intensity = 1.0f;
    float range = 10.0f;
    float spotAngle = 30.0f;  // full cone angle in degrees

    // "Light.intensity", "Light.range", "Light.spotAngle", "Light.color.r/g/b".
    bool setFloatProperty(std::string_view name, float value) override;
    bool getFloatProperty(std::string_view name, float& value) const override;

protected:
    void onEnable() override;
    void onDisable() override;

private:
    friend class Renderer;
    Renderer* m_service = nullptr;
};

}  // namespace moat

#pragma once
// A line through points, drawn as a flat ribbon that faces the camera (a laser beam, a rope).
#include <vector>

#include "engine/math/math.h"
#include "engine/scene/component.h"

namespace moat {

class LineRenderer : public Component {
public:
    ~LineRenderer() override;

    std::vector<Vec3> positions;
    bool useWorldSpace = true;  // false: points are in the object's local space
    float startWidth = 0.05f;
    float endWidth = 0.05f;
    Vec4 startColor{1, 1, 1, 1};
    Vec4 endColor{1, 1, 1, 1};

    int positionCount() const { return static_cast<int>(positions.size()); }
    void setPositionCount(int n) { positions.resize(n < 0 ? 0 : static_cast<size_t>(n), Vec3(0)); }
    // Out-of-range indices are ignored.
    void setPosition(int i, const Vec3& p);
    Vec3 worldPosition(int i) const;
    void setWidth(float w) { startWidth = endWidth = w; }
    void setColor(const Vec4& c) { startColor = endColor = c; }

protected:
    void onEnable() override;
    void onDisable() override;

private:
    friend class Renderer;
    Renderer* m_service = nullptr;
};

}  // namespace moat

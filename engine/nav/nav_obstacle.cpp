/*
 * Keeps an obstacle registered from awake to destruction and flags changes of its box, which the
 * transform stamp checked by syncObstacles would not show.
 */
#include "engine/nav/nav_obstacle.h"

#include "engine/nav/navigation.h"

namespace moat {

void NavMeshObstacle::setCenter(const Vec3& c) {
    if (c == m_center) return;
    m_center = c;
    shapeChanged = true;
}

void NavMeshObstacle::setSize(const Vec3& s) {
    if (s == m_size) return;
    m_size = s;
    shapeChanged = true;
}

void NavMeshObstacle::awake() { nav().registerObstacle(this); }

void NavMeshObstacle::onDestroy() { nav().unregisterObstacle(this); }

}  // namespace moat

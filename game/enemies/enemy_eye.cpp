#include "game/enemies/enemy_eye.h"

#include "engine/core/engine.h"
#include "engine/physics/physics.h"
#include "engine/scene/gameobject.h"
#include "engine/trace/trace.h"
#include "game/core/stored_settings.h"
#include "game/enemies/enemy_ai_brimla.h"

namespace moat {

bool EnemyEye::difficultySight(int difficulty, float& range, float& angle) {
    switch (difficulty) {
        case stored::Easy:
        case stored::Normal:
        case stored::Hard:
        case stored::Practice:
            range = kSeeRangeNormal;
            angle = kSeeAngleNormal;
            return true;
        case stored::Extreme:
            range = kSeeRangeExtreme;
            angle = kSeeAngleNormal;
            return true;
        default: return false;
    }
}

void EnemyEye::start() { difficultySight(stored::read(prefs(), stored::DifficultyData), seeRange, SeeAngle); }

void EnemyEye::PlayerhideShadow() {
    seeRange = kSeeRangeShadow;
    SeeAngle = kSeeAngleShadow;
}

void EnemyEye::PlayerUnhideShadow() {
    difficultySight(stored::read(prefs(), stored::DifficultyData), seeRange, SeeAngle);
}

EnemyAIBrimla* EnemyEye::ai() const {
    GameObject* b = brimla.get();
    return b ? b->getComponent<EnemyAIBrimla>() : nullptr;
}

void EnemyEye::update() {
    EnemyAIBrimla* her = ai();
    // A stunned enemy's eyes do nothing: the flags stay as they were.
    if (her && her->getStunned) return;
    GameObject* origin = myTransform.get();
    GameObject* centre = target.get();
    if (!origin || !centre) return;

    const Vec3 from = origin->transform().position();
    const Vec3 eyePos = transform().position();
    const Vec3 centrePos = centre->transform().position();
    // Only the centre point decides whether he is in view; the side points use its answer.
    const bool inView = angleBetween(transform().forward(), centrePos - eyePos) <= SeeAngle;
    const bool allowed = !notTouchPlayer && !(cellardoor && cellardoor->compareTag("innerdoorlocked"));
    const bool before = her && her->seePlayer;
    auto setHers = [&](bool v) {
        if (her) her->seePlayer = v;
    };

    // One line of sight: nothing hit, the point itself hit first (clear), or something else (blocked).
    // The point is known by its name; comparing the objects first is only a quicker way to the same answer.
    constexpr LayerMask kMask = ~(1u << kSightBlindLayer);
    enum class Line { Nothing, Blocked, Clear };
    Physics& ph = physics();
    auto cast = [&](GameObject* point, const Vec3& to) {
        auto hit = ph.linecast(from, to, kMask);
        if (!hit) return Line::Nothing;
        return hit->gameObject == point || hit->gameObject->name() == point->name() ? Line::Clear : Line::Blocked;
    };
    auto sq = [&](const Vec3& to) {
        const Vec3 d = to - from;
        return glm::dot(d, d);
    };

    switch (cast(centre, centrePos)) {
        case Line::Nothing: break;
        case Line::Blocked:
            seePlayer = false;
            if (!seePlayerR && !seePlayerL) setHers(false);
            break;
        case Line::Clear:
            if (sq(centrePos) < seeRange) {
                if (inView && allowed) {
                    seePlayer = true;
                    setHers(true);
                } else if (!inView && !seePlayerR && !seePlayerL) {
                    setHers(false);
                }
            }
            break;
    }

    // The side tests: clear within range holds the side whether in view or not.
    auto side = [&](GameObject* point, bool& flag, const bool& other) {
        if (!point) return;
        const Vec3 to = point->transform().position();
        switch (cast(point, to)) {
            case Line::Nothing: break;
            case Line::Blocked:
                flag = false;
                if (!seePlayer && !other) setHers(false);
                break;
            case Line::Clear:
                if (sq(to) < seeRange) {
                    flag = true;
                    if (inView && allowed) setHers(true);
                }
                break;
        }
    };
    side(targetR.get(), seePlayerR, seePlayerL);
    side(targetL.get(), seePlayerL, seePlayerR);

    if (her && her->seePlayer != before) {
        trace().emit(TraceCat::Game, [&] {
            return TraceData().field("event", "sight").field("eye", gameObject().name()).field("see", her->seePlayer);
        });
    }
}

}  // namespace moat

/*
 * Decides each frame whether the old man sees the player and writes the answer into seePlayer on
 * his EnemyAIGrandpa. start and the two shadow methods only set the squared range and the angle;
 * update reads them, casts to the three points and keeps one flag per point. His flag goes up for
 * a point that is clear, near enough, in view and allowed, and it comes down when one point's test
 * fails while neither of the other two holds.
 */
#include "game/enemies/enemy_eye_granpa.h"

#include "engine/core/engine.h"
#include "engine/physics/physics.h"
#include "engine/scene/gameobject.h"
#include "engine/trace/trace.h"
#include "game/core/stored_settings.h"
#include "game/enemies/enemy_ai_grandpa.h"
#include "game/enemies/enemy_eye.h"

namespace moat {

void EnemyEyeGranpa::start() { EnemyEye::difficultySight(stored::read(prefs(), stored::DifficultyData), seeRange, SeeAngle); }

// Ranges are squared, so 65 lets him see about 8 units (8 * 8 = 64). update uses both values from
// its next run.
void EnemyEyeGranpa::PlayerhideShadow() {
    seeRange = EnemyEye::kSeeRangeShadow;
    SeeAngle = EnemyEye::kSeeAngleShadow;
}

void EnemyEyeGranpa::PlayerUnhideShadow() {
    EnemyEye::difficultySight(stored::read(prefs(), stored::DifficultyData), seeRange, SeeAngle);
}

EnemyAIGrandpa* EnemyEyeGranpa::ai() const {
    GameObject* g = granpa.get();
    return g ? g->getComponent<EnemyAIGrandpa>() : nullptr;
}

void EnemyEyeGranpa::update() {
    EnemyAIGrandpa* him = ai();
    if (him && him->getStunned) return;
    GameObject* origin = myTransform.get();
    GameObject* centre = target.get();
    if (!origin || !centre) return;

    const Vec3 from = origin->transform().position();
    const Vec3 eyePos = transform().position();
    const Vec3 fwd = transform().forward();
    auto within = [&](GameObject* p) { return p && angleBetween(fwd, p->transform().position() - eyePos) <= SeeAngle; };
    const Vec3 centrePos = centre->transform().position();
    // One point within SeeAngle is enough: at 90 degrees, a centre at 95 and a right point at 88
    // count as in view. An unset side point counts as outside.
    const bool inView = within(centre) || within(targetR.get()) || within(targetL.get());
    const bool allowed = !notTouchPlayer && !(cellardoor && cellardoor->compareTag("innerdoorlocked"));
    const bool before = him && him->seePlayer;
    auto setHis = [&](bool v) {
        if (him) him->seePlayer = v;
    };

    constexpr LayerMask kMask = ~(1u << EnemyEye::kSightBlindLayer);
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
            if (!seePlayerR && !seePlayerL) setHis(false);
            break;
        case Line::Clear:
            // Beyond the range nothing changes, so distance alone does not end a sighting; 550 is
            // about 23.5 units.
            if (sq(centrePos) < seeRange) {
                if (inView && allowed) {
                    seePlayer = true;
                    setHis(true);
                } else if (!inView && !seePlayerR && !seePlayerL) {
                    setHis(false);
                }
            }
            break;
    }
    // other is a reference, so the left test already sees what the right test found in this frame.
    auto side = [&](GameObject* point, bool& flag, const bool& other) {
        if (!point) return;
        const Vec3 to = point->transform().position();
        switch (cast(point, to)) {
            case Line::Nothing: break;
            case Line::Blocked:
                flag = false;
                if (!seePlayer && !other) setHis(false);
                break;
            case Line::Clear:
                if (sq(to) < seeRange) {
                    flag = true;
                    if (inView && allowed) setHis(true);
                }
                break;
        }
    };
    side(targetR.get(), seePlayerR, seePlayerL);
    side(targetL.get(), seePlayerL, seePlayerR);

    if (him && him->seePlayer != before) {
        trace().emit(TraceCat::Game, [&] {
            return TraceData().field("event", "sight").field("eye", gameObject().name()).field("see", him->seePlayer);
        });
    }
}

}  // namespace moat

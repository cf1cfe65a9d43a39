#pragma once
// Door scenes in code: a door object with its clips (short once-clips of every name its member
// watches), a sound source, a solid leaf collider, and a doorway obstacle; sounds are silent clips
// named for their field, so the null device's record says which one sounded.
#include <string>
#include <vector>

#include "engine/anim/animation.h"
#include "engine/anim/clip.h"
#include "engine/core/services.h"
#include "engine/audio/audio.h"
#include "engine/audio/null_device.h"
#include "engine/nav/nav_obstacle.h"
#include "engine/physics/colliders.h"
#include "engine/scene/gameobject.h"
#include "engine/scene/scene.h"
#include "game/world/doors.h"
#include "tests/support/fixture.h"

namespace moat::test {

inline AudioClipPtr silent(const std::string& name) {
    return makeClip(name, std::vector<float>(100, 0.0f), 1000);
}

class DoorTest : public EngineTest {
protected:
    static constexpr float kClipLength = 0.3f;

    DoorTest() { addStandardServices(engine); }

    static void addClip(Animation& a, const char* name) {
        if (!name) return;
        a.addClip(ClipBuilder(name, kClipLength).once().rotation("", {{0, {0, 0, 0}}, {kClipLength, {0, 90, 0}}}));
    }

    // A door of member `cls` at rest in its closed state.
    DoorMember* makeDoor(const std::string& cls, const std::string& name = "door") {
        const DoorMemberSpec* s = findDoorMember(cls);
        if (!s) return nullptr;
        GameObject* g = make(name);
        auto* a = g->addComponent<Animation>();
        addClip(*a, s->openClip);
        addClip(*a, s->closeClip);
        addClip(*a, s->lockedClip);
        if (s->autoCloseClip) addClip(*a, s->autoCloseClip);
        g->addComponent<AudioSource>();
        auto* leaf = g->addComponent<BoxCollider>();
        leaf->setSize({2, 4, 0.2f});
        GameObject* way = make(name + "Way");
        obstacle = way->addComponent<NavMeshObstacle>();
        obstacle->setCarving(false);
        DoorMember* d = addDoorMember(*g, cls);
        d->Innerdoor = obstacle;
        d->doorOpen = silent("doorOpen");
        d->doorClose = silent("doorClose");
        d->doorLockedLjud = silent("doorLockedLjud");
        d->doorUnLockedLjud = silent("doorUnLockedLjud");
        if (s->useTagName) g->setTag(d->tagName);
        else if (s->closedTag) g->setTag(s->closedTag);
        step();
        return d;
    }

    static void play(DoorMember* d, const char* clip) { d->gameObject().getComponent<Animation>()->play(clip); }

    // The names of the sounds played since the last call.
    std::vector<std::string> sounds() {
        std::vector<std::string> out;
        const auto& p = engine.service<Audio>().nullDevice()->plays();
        for (size_t i = m_seen; i < p.size(); ++i) out.push_back(p[i].clip);
        m_seen = p.size();
        return out;
    }

    NavMeshObstacle* obstacle = nullptr;

private:
    size_t m_seen = 0;
};

}  // namespace moat::test

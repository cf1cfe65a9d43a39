#pragma once
// The old woman's own noise sources: a creaking floorboard, things that land on the floor, a one-shot
// noisy object, a toy that calls her every time it lands, and the timer a marker may carry. Each one
// follows the noise contract of game/core/noise.h: it sets her hearing flags and leaves a marker, and
// never reads her state or calls her, so any number may fire in the same step.
//
// Each finds her ("BrimlaParent") when it starts and again at the moment of a noise if she was not
// there yet, so a source that starts before she is built, or while she is hidden, still reaches her.
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/scene.h"

namespace moat {

class GameObject;

// A creaking floorboard: the player stepping on it creaks and alerts her, at most once every 10 s.
class BrimlaHear : public Behaviour {
public:
    static constexpr double kRearm = 10.0;

    Ref<GameObject> Brimla;
    Prefab spawnObject;  // the marker template
    AudioClipPtr PlayerLjud;
    bool KnarrOK = false;  // true while the board has creaked and not yet re-armed

    void start() override;
    void onTriggerEnter(Collider& other) override;
};

// A thing that lands on the floor ("floor"): alerts her, leaves a marker, then lies still and goes 5 s
// later. (The shown noise objects of the piano and the toilet are these.)
class noiceObjectBrimlaGranpa : public Behaviour {
public:
    static constexpr double kLife = 5.0;

    Ref<GameObject> Brimla;
    Prefab spawnObject;

    void start() override;
    void onTriggerEnter(Collider& other) override;

private:
    Sequence landed();
};

// A noisy object that sounds once when it lands on "golv", "concrete" or "balkong": it alerts her
// (unless only the old man hunts), leaves a marker, stops its parent and 5 s later puts its trigger away.
class MakeNoiceAndDestroys : public Behaviour {
public:
    static constexpr double kTriggerLife = 5.0;

    Ref<GameObject> Brimla;
    Prefab spawnObject;
    Ref<GameObject> ParentObject;
    Ref<GameObject> trigger;
    AudioClipPtr ObjectLjud;
    bool noicePlayed = false;

    void start() override;
    void onTriggerEnter(Collider& other) override;

private:
    Sequence putTriggerAway();
};

// A toy that calls her every time it lands on "golv" or "balkong"; it always leaves a fresh marker.
// 5 s after a landing its parent takes the name of a dropped copy ("<name>(Clone)").
class babyCallBrimla : public Behaviour {
public:
    static constexpr double kRename = 5.0;

    Ref<GameObject> Brimla;
    Prefab spawnObject;
    Ref<GameObject> ParentObject;

    void start() override;
    void onTriggerEnter(Collider& other) override;

private:
    Sequence renameParent();
};

// A thing of the old man's that lands on "golv" (his cane): it alerts him and leaves one of his markers.
// It goes 5 s later unless it replaced a marker of his (then it stays where it fell).
class NoiceObjectGranpa : public Behaviour {
public:
    static constexpr double kLife = 5.0;

    Ref<GameObject> Granpa;
    Prefab spawnObject;

    void start() override;
    void onTriggerEnter(Collider& other) override;

private:
    Sequence landed();
};

// On a marker: the marker goes 5 s after it appears.
class destroyTempNav : public Behaviour {
public:
    static constexpr double kLife = 5.0;
    void start() override;
};

}  // namespace moat

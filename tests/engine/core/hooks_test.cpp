// Hook order and activation semantics of behaviours.
#include <gtest/gtest.h>

#include "tests/support/fixture.h"

namespace moat::test {
namespace {

using Log = std::vector<std::string>;

// Attaches Recorder behaviours that write each hook call into a shared log, then compares the log
// with the exact expected order. Waking is put off until the current build or phase ends, while
// showing, hiding, enabling and disabling an already built object call their hooks at once. start
// and the update hooks come only from step(), so tests check the log before and after stepping.
// The log is cleared between stages to keep each comparison short.
class Hooks : public EngineTest {
protected:
    // Fills in the log pointer and name after addComponent, which works because awake has not run
    // yet. Update calls are left out unless asked for, so that frames do not flood the log.
    Recorder* rec(GameObject* o, const std::string& name, bool updates = false) {
        auto* r = o->addComponent<Recorder>();
        r->log = &log;
        r->name = name;
        r->logUpdates = updates;
        return r;
    }
};

TEST_F(Hooks, CreationOrderIsAwakeEnableThenStartBeforeFirstUpdate) {
    GameObject* o = make("A");
    rec(o, "a", true);
    EXPECT_TRUE(log.empty()) << "awake waits until the build or phase ends, so fields set after addComponent are seen";
    step();  // 1/60 s: no fixed step is due yet
    Log want{"a.awake", "a.onEnable", "a.start", "a.update", "a.lateUpdate"};
    EXPECT_EQ(log, want);
    log.clear();
    // The two frames add up to about 0.037 s, enough for one fixed step, which runs before update.
    step(0.02);  // now a fixed step falls due
    Log want2{"a.fixedUpdate", "a.update", "a.lateUpdate"};
    EXPECT_EQ(log, want2);
}

TEST_F(Hooks, FieldsSetAfterAddComponentAreVisibleInAwake) {
    struct Reader : Behaviour {
        // Starting at -1 tells an awake that never ran from one that saw the default 0.
        int value = 0, seenInAwake = -1;
        void awake() override { seenInAwake = value; }
    };
    auto* r = make("A")->addComponent<Reader>();
    r->value = 42;
    step();
    EXPECT_EQ(r->seenInAwake, 42);
}

TEST_F(Hooks, HiddenObjectWakesOnlyWhenShown) {
    GameObject* o = make("A");
    o->setActive(false);
    rec(o, "a");
    step();
    EXPECT_TRUE(log.empty());
    o->setActive(true);
    // Both hooks run inside setActive; start still waits for the next frame.
    EXPECT_EQ(log, (Log{"a.awake", "a.onEnable"}));
    step();
    EXPECT_EQ(log.back(), "a.start");
}

TEST_F(Hooks, HideShowDisableAndDestroy) {
    GameObject* parent = make("P");
    GameObject* child = make("C", parent);
    rec(parent, "p");
    rec(child, "c");
    Recorder* cr = child->getComponent<Recorder>();
    step();
    log.clear();

    parent->setActive(false);  // hides the child too
    EXPECT_EQ(log, (Log{"p.onDisable", "c.onDisable"}));
    EXPECT_FALSE(child->activeInHierarchy());
    // The child's own flag is untouched, so it comes back when the parent is shown.
    EXPECT_TRUE(child->activeSelf());
    log.clear();
    parent->setActive(true);
    // Parent first, then child, with no second awake or start.
    EXPECT_EQ(log, (Log{"p.onEnable", "c.onEnable"}));
    log.clear();

    cr->setEnabled(false);
    cr->setEnabled(false);  // no second call
    EXPECT_EQ(log, (Log{"c.onDisable"}));
    log.clear();
    cr->setEnabled(true);
    EXPECT_EQ(log, (Log{"c.onEnable"}));
    log.clear();

    engine.scene().destroy(parent);
    EXPECT_TRUE(log.empty()) << "destruction is queued to the end of the frame";
    step();
    // Each object gets both of its hooks before the next object's turn, parent before child.
    EXPECT_EQ(log, (Log{"p.onDisable", "p.onDestroy", "c.onDisable", "c.onDestroy"}));
}

TEST_F(Hooks, DisabledBehaviourGetsNoUpdatesAndStartWaitsForEnable) {
    GameObject* o = make("A");
    Recorder* r = rec(o, "a", true);
    r->setEnabled(false);
    step();
    // The object itself is active, so awake runs even for a disabled behaviour; the other hooks
    // wait.
    EXPECT_EQ(log, (Log{"a.awake"}));
    r->setEnabled(true);
    step();  // the second 1/60 s frame makes a fixed step due
    EXPECT_EQ(log, (Log{"a.awake", "a.onEnable", "a.start", "a.fixedUpdate", "a.update", "a.lateUpdate"}));
}

TEST_F(Hooks, ObjectsCreatedDuringUpdateJoinTheNextPhase) {
    struct Spawner : Behaviour {
        Log* log = nullptr;
        bool done = false;
        void update() override {
            // Spawns once, so the second frame's log holds a single object.
            if (done) return;
            done = true;
            auto* r = scene().createObject("Spawned")->addComponent<Recorder>();
            // Still ahead of the spawned object's awake, which runs after this update has
            // returned.
            r->log = log;
            r->name = "s";
        }
    };
    make("A")->addComponent<Spawner>()->log = &log;
    step();
    // Woken before the sequences resume, started before its first update in the next frame; no
    // lateUpdate before it has started.
    EXPECT_EQ(log, (Log{"s.awake", "s.onEnable"}));
    log.clear();
    step();
    // start comes ahead even of the fixed step that falls due in this frame.
    EXPECT_EQ(log, (Log{"s.start", "s.fixedUpdate", "s.update", "s.lateUpdate"}));
}

TEST_F(Hooks, ReparentingUnderAHiddenParentHides) {
    GameObject* hidden = make("Hidden");
    hidden->setActive(false);
    GameObject* o = make("O");
    rec(o, "o");
    step();
    log.clear();
    o->transform().setParent(&hidden->transform());
    EXPECT_FALSE(o->activeInHierarchy());
    // No step since the move: setParent itself calls the hook.
    EXPECT_EQ(log, (Log{"o.onDisable"}));
}

}  // namespace
}  // namespace moat::test

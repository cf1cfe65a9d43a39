/*
 * Couples coroutine frames to game time through task records that link a sequence, its owner and
 * its current wait. A wait stores its condition in the task and gives control back to the
 * scheduler, whose frame and fixed-step passes later resume the innermost coroutine. Ending or
 * stopping a sequence whose code is executing only raises a flag, and its frame is destroyed once
 * control has returned. Task records and timers leave their lists only at the end of a pass, so
 * passes can walk by index while callbacks add entries.
 */
#include "engine/sequence/sequence.h"

#include <algorithm>
#include <cstdio>
#include <exception>

#include "engine/scene/behaviour.h"
#include "engine/scene/gameobject.h"
#include "engine/time/time.h"
#include "engine/trace/trace.h"

namespace moat {

// ---- Sequence --------------------------------------------------------------------------------------

Sequence& Sequence::operator=(Sequence&& o) noexcept {
    // Without this test a self-move would destroy the coroutine and then clear the handle.
    if (this != &o) {
        if (m_handle) m_handle.destroy();
        m_handle = o.m_handle;
        o.m_handle = {};
    }
    return *this;
}

Sequence::~Sequence() {
    if (m_handle) m_handle.destroy();
}

void Sequence::promise_type::unhandled_exception() {
    // Game logic reports no errors by exception; one escaping a sequence is a programming fault.
    std::fprintf(stderr, "moathouse: an exception escaped a timed sequence\n");
    std::terminate();
}

std::coroutine_handle<> Sequence::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
    promise_type& p = h.promise();
    if (p.continuation) return p.continuation;  // a nested sequence hands back to its parent
    // Only marks the task: the coroutine is still inside its final suspension here, so resume()
    // destroys the frame after control comes back.
    if (p.task) p.task->scheduler->finished(*p.task);
    return std::noop_coroutine();
}

std::coroutine_handle<> Sequence::await_suspend(Handle parent) noexcept {
    promise_type& child = m_handle.promise();
    // The nested body shares its parent's task, so a wait at any depth suspends the whole task and
    // records the innermost coroutine as the one to resume.
    child.task = parent.promise().task;
    child.continuation = parent;
    return m_handle;  // start the nested body at once
}

void WaitAwaiter::await_suspend(Sequence::Handle h) {
    SequenceTask* task = h.promise().task;
    task->scheduler->suspend(*task, *this, h);
}

// ---- Scheduler -------------------------------------------------------------------------------------

Scheduler::~Scheduler() {
    for (SequenceTask* t : m_tasks) {
        // Destroying the root also frees nested coroutines, because each awaited Sequence lives in
        // the frame of the one awaiting it.
        if (t->root) t->root.destroy();
        delete t;
    }
}

// Takes ownership of the coroutine. The body runs to its first wait before this returns, so the
// returned handle may name a sequence that has already ended.
SequenceHandle Scheduler::start(Behaviour* owner, Sequence seq, const char* name) {
    if (!seq.handle()) return {};
    // A hidden object cannot start a sequence: nothing could stop one it started.
    if (owner && !owner->gameObject().activeInHierarchy()) return {};
    auto* t = new SequenceTask;
    t->scheduler = this;
    t->owner = owner;
    t->root = seq.release();
    t->root.promise().task = t;
    t->id = m_nextId++;
    m_tasks.push_back(t);
    // Counts the owner's tasks that still have a frame; destroyTask() or forget() takes each one
    // off again, and stopAll() relies on zero meaning nothing to stop.
    if (owner) owner->m_sequenceCount++;
    m_trace.emit(TraceCat::Seq, [&] {
        return TraceData()
            .field("event", "start")
            .field("name", name)
            .field("owner", owner ? owner->gameObject().name() : std::string("-"));
    });
    SequenceHandle h{t->id};
    t->leaf = t->root;
    resume(t);
    return h;
}

void Scheduler::suspend(SequenceTask& task, const WaitAwaiter& w, std::coroutine_handle<> leaf) {
    task.leaf = leaf;
    task.kind = w.kind;
    task.suspendFrame = m_time.frameCount();
    task.suspendFixedStep = m_time.fixedStepCount();
    task.predicate = w.predicate;
    switch (w.kind) {
        // With frame time 10.0, wait(1) gives 11.0: a frame at 10.98 leaves it waiting and one at
        // 11.01 resumes it.
        case WaitKind::GameTime: task.wakeAt = m_time.frameTime() + w.seconds; break;
        case WaitKind::RealTime: task.wakeAt = m_time.unscaledTime() + w.seconds; break;
        default: task.wakeAt = 0; break;
    }
}

void Scheduler::finished(SequenceTask& task) {
    task.done = true;
    task.kind = WaitKind::None;
}

void Scheduler::resume(SequenceTask* t) {
    if (t->done || t->cancelled) return;
    t->kind = WaitKind::None;
    // While this is set, stop() and stopAll() leave the frame alone, since destroying a coroutine
    // that is executing is undefined behaviour. The check after resume() does the postponed work.
    t->running = true;
    t->leaf.resume();
    t->running = false;
    if (t->done || t->cancelled) destroyTask(t);
}

void Scheduler::destroyTask(SequenceTask* t) {
    // A null root marks a task already torn down, so a second call cannot lower the owner's count
    // twice.
    if (!t->root) return;
    // Read before done is forced to true below, so the trace can tell a natural end from a stop.
    bool ended = t->done;
    t->root.destroy();
    t->root = {};
    t->done = true;
    if (t->owner) {
        t->owner->m_sequenceCount--;
        m_trace.emit(TraceCat::Seq, [&] {
            return TraceData().field("event", ended ? "end" : "stop").field("owner", t->owner->gameObject().name());
        });
    }
    m_needsCompact = true;
}

void Scheduler::stop(SequenceHandle h) {
    if (!h) return;
    for (SequenceTask* t : m_tasks) {
        if (t->id != h.id || !t->root) continue;
        // A sequence that stops itself ends when it next suspends.
        if (t->running) {
            t->cancelled = true;
        } else {
            t->cancelled = true;
            destroyTask(t);
        }
        return;
    }
}

void Scheduler::stopAll(Behaviour* owner) {
    if (!owner || owner->m_sequenceCount == 0) return;
    for (SequenceTask* t : m_tasks) {
        if (t->owner != owner || !t->root) continue;
        t->cancelled = true;
        if (!t->running) destroyTask(t);
    }
}

bool Scheduler::isRunning(SequenceHandle h) const {
    for (const SequenceTask* t : m_tasks) {
        if (t->id == h.id) return t->root && !t->cancelled && !t->done;
    }
    return false;
}

size_t Scheduler::runningCount() const {
    size_t n = 0;
    for (const SequenceTask* t : m_tasks) n += (t->root && !t->cancelled) ? 1 : 0;
    return n;
}

void Scheduler::resumeFrame() {
    uint64_t frame = m_time.frameCount();
    double now = m_time.frameTime();
    double real = m_time.unscaledTime();
    // Sequences started while resuming join the next frame.
    size_t n = m_tasks.size();
    for (size_t i = 0; i < n; i++) {
        SequenceTask* t = m_tasks[i];
        if (!t->root || t->cancelled || t->running) continue;
        // Even wait(0) therefore takes a frame: suspended in frame 7, it is first considered in
        // frame 8.
        if (t->suspendFrame >= frame) continue;  // suspended this very frame: at the earliest next frame
        bool due = false;
        switch (t->kind) {
            // The slack absorbs rounding in summed times: ten steps of 0.1 add up to just under
            // 1.0 and still satisfy a wait of 1.
            case WaitKind::GameTime: due = now + 1e-9 >= t->wakeAt; break;
            case WaitKind::RealTime: due = real + 1e-9 >= t->wakeAt; break;
            case WaitKind::NextFrame: due = true; break;
            case WaitKind::Until: due = !t->predicate || t->predicate(); break;
            default: break;
        }
        if (due) resume(t);
    }
    compact();
}

void Scheduler::resumeFixedStep() {
    uint64_t step = m_time.fixedStepCount();
    size_t n = m_tasks.size();
    for (size_t i = 0; i < n; i++) {
        SequenceTask* t = m_tasks[i];
        if (!t->root || t->cancelled || t->running || t->kind != WaitKind::NextFixedStep) continue;
        if (t->suspendFixedStep >= step) continue;
        resume(t);
    }
    compact();
}

void Scheduler::compact() {
    if (!m_needsCompact) return;
    m_needsCompact = false;
    // Deleting inside the predicate works because remove_if tests each element exactly once, and
    // the leftover pointers are erased right after.
    auto it = std::remove_if(m_tasks.begin(), m_tasks.end(), [](SequenceTask* t) {
        if (t->root || t->running) return false;
        delete t;
        return true;
    });
    m_tasks.erase(it, m_tasks.end());
}

void Scheduler::forget(Behaviour* owner) {
    stopAll(owner);
    // A task still running (the owner destroyed itself mid-sequence) loses its owner.
    for (SequenceTask* t : m_tasks) {
        if (t->owner == owner) {
            // destroyTask() skips ownerless tasks, so the count must be lowered here; tasks
            // without a root were already counted off.
            if (t->root) owner->m_sequenceCount--;
            t->owner = nullptr;
        }
    }
    for (Timer& tm : m_timers) {
        if (tm.owner == owner) tm.dead = true;
    }
}

void Scheduler::invoke(Behaviour* owner, std::string name, double delay, double repeat, std::function<void()> fn) {
    m_timers.push_back({owner, std::move(name), m_time.frameTime() + std::max(0.0, delay), repeat, std::move(fn)});
}

void Scheduler::cancelInvoke(Behaviour* owner, const std::string* name) {
    for (Timer& tm : m_timers) {
        // A null name matches all of the owner's timers. They are only flagged, because this may
        // be called from a timer callback while runTimers() is walking the list.
        if (tm.owner == owner && (!name || tm.name == *name)) tm.dead = true;
    }
}

bool Scheduler::isInvoking(const Behaviour* owner, const std::string* name) const {
    for (const Timer& tm : m_timers) {
        if (!tm.dead && tm.owner == owner && (!name || tm.name == *name)) return true;
    }
    return false;
}

void Scheduler::runTimers() {
    double now = m_time.frameTime();
    // Timers added by callbacks wait for the next call, even with a delay of 0.
    size_t n = m_timers.size();
    for (size_t i = 0; i < n; i++) {
        if (m_timers[i].dead || now + 1e-9 < m_timers[i].due) continue;
        // Copy: the callback may add timers and reallocate the list.
        std::function<void()> fn = m_timers[i].fn;
        if (m_timers[i].repeat > 0) {
            // Advancing from the due time rather than from now keeps the rhythm: due 2.0, repeat
            // 0.5 and run at 2.1 gives 2.5, not 2.6. A timer fires at most once per call, so after
            // a long frame it catches up over later calls.
            m_timers[i].due += m_timers[i].repeat;
        } else {
            // Set before the callback runs, so inside it a one-shot no longer counts as pending
            // and can be scheduled again under the same name.
            m_timers[i].dead = true;
        }
        fn();
    }
    m_timers.erase(std::remove_if(m_timers.begin(), m_timers.end(), [](const Timer& t) { return t.dead; }),
                   m_timers.end());
}

}  // namespace moat

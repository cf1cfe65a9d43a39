#pragma once
// Timed sequences: C++20 coroutines owned by a behaviour.
//
//   Sequence newDay() { DayCounter += 1; co_await wait(1); ... co_await FadeText1(0, 1, 1); }
//   startSequence(newDay());
//
// startSequence runs the body at once up to its first wait. Awaiting another Sequence runs it nested
// and resumes when it ends. Hiding the owner's object stops its sequences; disabling the owner does not.
#if __has_include(<coroutine>)
#include <coroutine>
#else
// The web toolchain's C++ library still keeps coroutines under std::experimental.
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace moat {

class Behaviour;
class Scheduler;
struct SequenceTask;

class Sequence {
public:
    struct promise_type {
        SequenceTask* task = nullptr;
        std::coroutine_handle<> continuation;
        Sequence get_return_object() {
            return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : m_handle(h) {}
    Sequence(Sequence&& o) noexcept : m_handle(o.m_handle) { o.m_handle = {}; }
    Sequence& operator=(Sequence&& o) noexcept;
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence();

    Handle handle() const { return m_handle; }
    Handle release() {
        Handle h = m_handle;
        m_handle = {};
        return h;
    }

    // Awaiting a sequence runs it nested inside the awaiting one.
    bool await_ready() const noexcept { return !m_handle || m_handle.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume() const noexcept {}

private:
    Handle m_handle;
};

enum class WaitKind : uint8_t { None, GameTime, RealTime, NextFrame, NextFixedStep, Until };

// The awaitables. Game-time waits freeze while the time scale is 0.
struct WaitAwaiter {
    WaitKind kind;
    double seconds = 0;
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h);
    void await_resume() const noexcept {}
};

inline WaitAwaiter wait(double seconds) { return {WaitKind::GameTime, seconds, {}}; }
inline WaitAwaiter waitRealtime(double seconds) { return {WaitKind::RealTime, seconds, {}}; }
inline WaitAwaiter nextFrame() { return {WaitKind::NextFrame, 0, {}}; }
inline WaitAwaiter nextFixedStep() { return {WaitKind::NextFixedStep, 0, {}}; }
inline WaitAwaiter until(std::function<bool()> predicate) {
    return {WaitKind::Until, 0, std::move(predicate)};
}

// One started sequence: the root coroutine, where it waits, and who owns it.
struct SequenceTask {
    Scheduler* scheduler = nullptr;
    Behaviour* owner = nullptr;
    Sequence::Handle root;
    std::coroutine_handle<> leaf;  // the innermost coroutine, suspended at a wait
    WaitKind kind = WaitKind::None;
    double wakeAt = 0;
    uint64_t suspendFrame = 0;
    uint64_t suspendFixedStep = 0;
    std::function<bool()> predicate;
    uint64_t id = 0;
    bool running = false;
    bool done = false;
    bool cancelled = false;
};

// Identifies a started sequence so that it can be stopped; stale handles are harmless.
struct SequenceHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

class Time;
class Trace;

// Runs every started sequence of one engine, and the delay and repeat timers.
class Scheduler {
public:
    Scheduler(Time& time, Trace& trace) : m_time(time), m_trace(trace) {}
    ~Scheduler();

    SequenceHandle start(Behaviour* owner, Sequence seq, const char* name);
    void stop(SequenceHandle h);
    void stopAll(Behaviour* owner);
    bool isRunning(SequenceHandle h) const;
    size_t runningCount() const;

    // Phase 4 of the frame: waits that elapsed, next-frame waits and predicates.
    void resumeFrame();
    // After each fixed step's simulation.
    void resumeFixedStep();

    // Delay and repeat timers: they survive hiding and end with their behaviour.
    void invoke(Behaviour* owner, std::string name, double delay, double repeat, std::function<void()> fn);
    void cancelInvoke(Behaviour* owner, const std::string* name);
    bool isInvoking(const Behaviour* owner, const std::string* name) const;
    void runTimers();
    // Called when a behaviour is destroyed: ends its sequences and timers.
    void forget(Behaviour* owner);

    // Used by the awaitables.
    void suspend(SequenceTask& task, const WaitAwaiter& w, std::coroutine_handle<> leaf);
    void finished(SequenceTask& task);

private:
    void resume(SequenceTask* t);
    void destroyTask(SequenceTask* t);
    void compact();

    struct Timer {
        Behaviour* owner;
        std::string name;
        double due;
        double repeat;  // <= 0: once
        std::function<void()> fn;
        bool dead = false;
    };

    Time& m_time;
    Trace& m_trace;
    std::vector<SequenceTask*> m_tasks;
    std::vector<Timer> m_timers;
    uint64_t m_nextId = 1;
    bool m_needsCompact = false;
};

}  // namespace moat

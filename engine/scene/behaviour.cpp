/*
 * Passes sequence and timer requests to the engine's scheduler with this behaviour as their owner,
 * and keeps no timer state here. The behaviour must be attached first: engine() dereferences a
 * pointer that GameObject::attach sets, so a constructor is too early to call these.
 */
#include "engine/scene/behaviour.h"

#include "engine/core/engine.h"

namespace moat {

SequenceHandle Behaviour::startSequence(Sequence seq, const char* name) {
    return engine().scheduler().start(this, std::move(seq), name);
}
void Behaviour::stopSequence(SequenceHandle h) { engine().scheduler().stop(h); }
void Behaviour::stopAllSequences() { engine().scheduler().stopAll(this); }

void Behaviour::invoke(const std::string& name, double delay, std::function<void()> fn) {
    // The 0 is the repeat rate and means one run.
    engine().scheduler().invoke(this, name, delay, 0, std::move(fn));
}
void Behaviour::invokeRepeating(const std::string& name, double delay, double rate, std::function<void()> fn) {
    // A rate of 0 or less would fire every frame for ever; treat it as a single delay.
    engine().scheduler().invoke(this, name, delay, rate > 0 ? rate : 0, std::move(fn));
}
// A null name pointer covers all of this behaviour's timers.
void Behaviour::cancelInvoke() { engine().scheduler().cancelInvoke(this, nullptr); }
void Behaviour::cancelInvoke(const std::string& name) { engine().scheduler().cancelInvoke(this, &name); }
bool Behaviour::isInvoking() const { return engine().scheduler().isInvoking(this, nullptr); }
bool Behaviour::isInvoking(const std::string& name) const { return engine().scheduler().isInvoking(this, &name); }

}  // namespace moat

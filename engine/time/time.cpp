#include "engine/time/time.h"

#include <algorithm>

namespace moat {

void Time::beginFrame(double realDelta) {
    double d = std::clamp(realDelta, 0.0, kMaxFrame);
    m_frame++;
    m_unscaledDelta = d;
    m_unscaledTime += d;
    m_delta = d * m_timeScale;
    m_time += m_delta;
    m_accumulator += m_delta;
}

int Time::fixedStepsDue() {
    // A tiny epsilon keeps 0.02 + 0.02 + ... from missing a step through rounding.
    int n = static_cast<int>((m_accumulator + 1e-9) / kFixedStep);
    if (n > kMaxFixedSteps) {
        n = kMaxFixedSteps;
        m_accumulator = kMaxFixedSteps * kFixedStep;
        // The fixed clock falls behind rather than spiralling; it is resynchronised here.
        m_fixedTime = m_time - m_accumulator;
    }
    return n;
}

void Time::enterFixedStep() {
    m_accumulator = std::max(0.0, m_accumulator - kFixedStep);
    m_fixedTime += kFixedStep;
    m_fixedSteps++;
    m_inFixed = true;
}

}  // namespace moat

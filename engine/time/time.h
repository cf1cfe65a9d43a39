#pragma once
// Scaled and unscaled time. The frame function feeds it the real elapsed time; it caps a frame at 1/3 s,
// scales it by the time scale (0 pauses), and counts the fixed steps of 0.02 s that are due.
#include <cstdint>

namespace moat {

class Time {
public:
    static constexpr double kFixedStep = 0.02;
    static constexpr double kMaxFrame = 1.0 / 3.0;
    static constexpr int kMaxFixedSteps = 8;

    // Scaled frame time; the fixed step while inside a fixed step.
    float deltaTime() const { return m_inFixed ? static_cast<float>(kFixedStep) : static_cast<float>(m_delta); }
    float unscaledDeltaTime() const { return static_cast<float>(m_unscaledDelta); }
    float fixedDeltaTime() const { return static_cast<float>(kFixedStep); }
    // Game time in seconds; the fixed-step clock while inside a fixed step.
    double time() const { return m_inFixed ? m_fixedTime : m_time; }
    double frameTime() const { return m_time; }
    double fixedTime() const { return m_fixedTime; }
    double unscaledTime() const { return m_unscaledTime; }
    float timeScale() const { return m_timeScale; }
    void setTimeScale(float s) { m_timeScale = s < 0 ? 0 : s; }
    uint64_t frameCount() const { return m_frame; }
    uint64_t fixedStepCount() const { return m_fixedSteps; }
    bool inFixedStep() const { return m_inFixed; }

    // Engine side.
    void beginFrame(double realDelta);
    // Number of fixed steps due this frame (the excess over the cap is dropped).
    int fixedStepsDue();
    void enterFixedStep();
    void exitFixedStep() { m_inFixed = false; }

private:
    double m_time = 0, m_delta = 0;
    double m_unscaledTime = 0, m_unscaledDelta = 0;
    double m_fixedTime = 0, m_accumulator = 0;
    float m_timeScale = 1.0f;
    uint64_t m_frame = 0, m_fixedSteps = 0;
    bool m_inFixed = false;
};

}  // namespace moat

#pragma once
// How many threads a job may spread over. A browser build without shared memory has one thread only:
// every job then runs on the calling thread, in the same order, with the same result.
#include <algorithm>
#include <thread>

namespace moat {

inline constexpr bool kThreadsAvailable =
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    false;
#else
    true;
#endif

// The threads to use for a job that wants `wanted` (0: as many as the machine has), at most `cap`.
inline int workerThreads(int wanted, int cap) {
    if (!kThreadsAvailable) return 1;
    const int offered = wanted > 0 ? wanted : static_cast<int>(std::thread::hardware_concurrency());
    return std::clamp(offered, 1, std::max(1, cap));
}

}  // namespace moat

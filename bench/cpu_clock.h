// CPU time of the whole process (every thread, a software rasteriser's too).
#pragma once
#include <ctime>

namespace bench {

/// Seconds of CPU the process used so far.
inline double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

}  // namespace bench

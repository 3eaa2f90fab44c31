/*
 * Picks the benchmark's size from how the program was built and how it is being run. Sanitizers
 * are detected at compile time, valgrind by a check at run time.
 */
#include "plugins/perf/WorkloadScale.h"

#if defined(__has_include)
#if __has_include(<valgrind/valgrind.h>)
#include <valgrind/valgrind.h>
#define HWPROBE_UNDER_VALGRIND() (RUNNING_ON_VALGRIND != 0)
#endif
#endif
#ifndef HWPROBE_UNDER_VALGRIND
// Without valgrind's header, the sanitizer check alone decides.
#define HWPROBE_UNDER_VALGRIND() false
#endif

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define HWPROBE_SANITIZED true
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) ||                         \
    __has_feature(memory_sanitizer)
// Clang reports sanitizers through __has_feature, GCC through the macros tested above.
#define HWPROBE_SANITIZED true
#endif
#endif
#ifndef HWPROBE_SANITIZED
#define HWPROBE_SANITIZED false
#endif

namespace Perf
{

WorkloadScale BuildWorkloadScale()
{
    return HWPROBE_SANITIZED || HWPROBE_UNDER_VALGRIND() ? WorkloadScale::Minimal
                                                         : WorkloadScale::Full;
}

const char* WorkloadScaleName(WorkloadScale scale)
{
    // These words go into the cache's fingerprint, so changing one makes the figures stored under
    // it unmatched.
    return scale == WorkloadScale::Minimal ? "minimal" : "full";
}

} // namespace Perf

#include "plugins/perf/StreamingCopy.h"

#include <cstring>

#if defined(__i386__) || defined(__x86_64__)
#include <emmintrin.h>
#define HWPROBE_STREAMING_STORES 1
#endif

namespace Perf
{

#ifdef HWPROBE_STREAMING_STORES
// Every x86 processor the library runs on has SSE2; the attribute lets the 32-bit build use it
// without asking it of the whole build.
__attribute__((target("sse2"))) void StreamingCopy(char* target, const char* source, size_t size)
{
    // Asking for the data a kilobyte ahead raised the mean rate by about a fifteenth where it
    // was measured (copies of 16 MiB on a virtual machine).
    const size_t ahead = 1024;
    for (size_t i = 0; i < size; i += 64)
    {
        _mm_prefetch(source + i + ahead, _MM_HINT_NTA);
        const __m128i* from = reinterpret_cast<const __m128i*>(source + i);
        __m128i* to = reinterpret_cast<__m128i*>(target + i);
        const __m128i a = _mm_load_si128(from);
        const __m128i b = _mm_load_si128(from + 1);
        const __m128i c = _mm_load_si128(from + 2);
        const __m128i d = _mm_load_si128(from + 3);
        _mm_stream_si128(to, a);
        _mm_stream_si128(to + 1, b);
        _mm_stream_si128(to + 2, c);
        _mm_stream_si128(to + 3, d);
    }
    _mm_sfence();
}

__attribute__((target("sse2"))) void StreamingFill(char* target, size_t size)
{
    const __m128i ones = _mm_set1_epi8(1);
    for (size_t i = 0; i < size; i += 16)
    {
        _mm_stream_si128(reinterpret_cast<__m128i*>(target + i), ones);
    }
    _mm_sfence();
}
#else
void StreamingCopy(char* target, const char* source, size_t size)
{
    std::memcpy(target, source, size);
}

void StreamingFill(char* target, size_t size)
{
    std::memset(target, 1, size);
}
#endif

} // namespace Perf

/*
 * Holds the constant table that drives ReadX86Features, which walks it from first row to last and
 * reports the names in that order. A row gives the CPUID leaf, subleaf, register and bit to test,
 * and the register state the system must have enabled. The avx2 row, for example, tests leaf 7,
 * subleaf 0, EBX bit 5, and also needs the XMM and YMM state. Nothing checks a row against the
 * processor's definition, so a mistyped bit would silently report some other feature under that
 * name.
 */
#include "plugins/system/X86Features.h"

namespace SystemProbe
{

namespace
{

using R = CpuidRegister;
using S = SavedState;

} // namespace

// Names follow the kernel's flags, except where its names are historical (pni, abm).
const X86Feature x86Features[] = {
    {"mmx", "mmx", 1, 0, R::Edx, 23, S::None},
    {"sse", "sse", 1, 0, R::Edx, 25, S::None},
    {"sse2", "sse2", 1, 0, R::Edx, 26, S::None},
    {"sse3", "pni", 1, 0, R::Ecx, 0, S::None},
    {"pclmulqdq", "pclmulqdq", 1, 0, R::Ecx, 1, S::None},
    {"ssse3", "ssse3", 1, 0, R::Ecx, 9, S::None},
    {"fma", "fma", 1, 0, R::Ecx, 12, S::Avx},
    {"cx16", "cx16", 1, 0, R::Ecx, 13, S::None},
    {"sse4_1", "sse4_1", 1, 0, R::Ecx, 19, S::None},
    {"sse4_2", "sse4_2", 1, 0, R::Ecx, 20, S::None},
    {"movbe", "movbe", 1, 0, R::Ecx, 22, S::None},
    {"popcnt", "popcnt", 1, 0, R::Ecx, 23, S::None},
    {"aes", "aes", 1, 0, R::Ecx, 25, S::None},
    {"avx", "avx", 1, 0, R::Ecx, 28, S::Avx},
    {"f16c", "f16c", 1, 0, R::Ecx, 29, S::Avx},
    {"rdrand", "rdrand", 1, 0, R::Ecx, 30, S::None},
    {"bmi1", "bmi1", 7, 0, R::Ebx, 3, S::None},
    {"avx2", "avx2", 7, 0, R::Ebx, 5, S::Avx},
    {"bmi2", "bmi2", 7, 0, R::Ebx, 8, S::None},
    {"avx512f", "avx512f", 7, 0, R::Ebx, 16, S::Avx512},
    {"avx512dq", "avx512dq", 7, 0, R::Ebx, 17, S::Avx512},
    {"rdseed", "rdseed", 7, 0, R::Ebx, 18, S::None},
    {"adx", "adx", 7, 0, R::Ebx, 19, S::None},
    {"avx512ifma", "avx512ifma", 7, 0, R::Ebx, 21, S::Avx512},
    {"avx512cd", "avx512cd", 7, 0, R::Ebx, 28, S::Avx512},
    {"sha_ni", "sha_ni", 7, 0, R::Ebx, 29, S::None},
    {"avx512bw", "avx512bw", 7, 0, R::Ebx, 30, S::Avx512},
    {"avx512vl", "avx512vl", 7, 0, R::Ebx, 31, S::Avx512},
    {"avx512vbmi", "avx512vbmi", 7, 0, R::Ecx, 1, S::Avx512},
    {"avx512_vbmi2", "avx512_vbmi2", 7, 0, R::Ecx, 6, S::Avx512},
    {"gfni", "gfni", 7, 0, R::Ecx, 8, S::None},
    {"vaes", "vaes", 7, 0, R::Ecx, 9, S::Avx},
    {"vpclmulqdq", "vpclmulqdq", 7, 0, R::Ecx, 10, S::Avx},
    {"avx512_vnni", "avx512_vnni", 7, 0, R::Ecx, 11, S::Avx512},
    {"avx512_bitalg", "avx512_bitalg", 7, 0, R::Ecx, 12, S::Avx512},
    {"avx512_vpopcntdq", "avx512_vpopcntdq", 7, 0, R::Ecx, 14, S::Avx512},
    {"avx512_fp16", "avx512_fp16", 7, 0, R::Edx, 23, S::Avx512},
    {"avx_vnni", "avx_vnni", 7, 1, R::Eax, 4, S::Avx},
    {"avx512_bf16", "avx512_bf16", 7, 1, R::Eax, 5, S::Avx512},
    {"lzcnt", "abm", 0x80000001, 0, R::Ecx, 5, S::None},
    {"sse4a", "sse4a", 0x80000001, 0, R::Ecx, 6, S::None},
    {"fma4", "fma4", 0x80000001, 0, R::Ecx, 16, S::Avx},
};

// Computed from the array, so a new row is counted without further change. It has to be computed
// here, because the header declares the array without a bound and sizeof cannot work on it
// elsewhere. The extern declarations in that header also give these constants external linkage, so
// its include must stay.
const unsigned int x86FeatureCount = sizeof(x86Features) / sizeof(x86Features[0]);

} // namespace SystemProbe

#pragma once

#include <cinttypes>
#include <cstdint>

// How debug texts print an address: "0x%08X" on 32-bit, the full pointer width on 64-bit.
// The argument is a uintptr_t.
#if __SIZEOF_POINTER__ == 4
#define HWPROBE_ADDRESS "0x%08" PRIXPTR
#else
#define HWPROBE_ADDRESS "0x%016" PRIXPTR
#endif

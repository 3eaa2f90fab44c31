#pragma once

// For thread-local variables read on every allocation: on ELF targets they go into the static
// TLS block, reached with one instruction instead of a call (the variables are few bytes, well
// within what the loader keeps spare for libraries loaded at run time).
#if defined(__ELF__)
#define HWPROBE_STATIC_TLS __attribute__((tls_model("initial-exec")))
#else
#define HWPROBE_STATIC_TLS
#endif

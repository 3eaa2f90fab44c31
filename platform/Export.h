#pragma once

// Marks what hwprobe exports to hosts and plug-ins. Everything else stays inside the module.
#if defined(_WIN32)
#if defined(HWPROBE_BUILDING)
#define HWPROBE_API __declspec(dllexport)
#else
#define HWPROBE_API __declspec(dllimport)
#endif
#define HWPROBE_C_EXPORT extern "C" __declspec(dllexport)
#else
#define HWPROBE_API __attribute__((visibility("default")))
#define HWPROBE_C_EXPORT extern "C" __attribute__((visibility("default")))
#endif

// printf-style checks of a function's format argument `f` and its first variadic argument `a`:
// GCC's own printf (mingw-w64 links it, not the system runtime's); clang knows only printf.
#if defined(__clang__)
#define HWPROBE_PRINTF(f, a) __attribute__((format(printf, f, a)))
#else
#define HWPROBE_PRINTF(f, a) __attribute__((format(gnu_printf, f, a)))
#endif

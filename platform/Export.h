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

# 64-bit Windows, cross-built with mingw-w64; tests run under 64-bit Wine.
set(HWPROBE_MINGW_PROCESSOR x86_64)
include(${CMAKE_CURRENT_LIST_DIR}/MingwToolchain.cmake)

# 32-bit Windows, cross-built with mingw-w64; tests run under Wine.
set(HWPROBE_MINGW_PROCESSOR i686)
include(${CMAKE_CURRENT_LIST_DIR}/MingwToolchain.cmake)

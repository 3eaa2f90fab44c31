# Runs COMMAND (a detection with the bundled plug-ins, key-tab-value lines) three times:
# - with --rebench: every perf/ figure is a positive number, a GPU's included (lavapipe, or
#   Wine's Vulkan over it), and perf/cpu/all over perf/cpu/single lies between 0.8 and the
#   usable processors plus 0.2;
# - again: the same figures, served from the cache (perf/cached 1);
# - with --no-bench: no perf/ key at all.
function(detect variable)
    execute_process(COMMAND ${COMMAND} ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE out
                    ERROR_VARIABLE err)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "detection ${ARGN} failed (${result}):\n${out}\n${err}")
    endif()
    string(REPLACE "\r" "" out "${out}")
    set(${variable} "${out}" PARENT_SCOPE)
endfunction()

function(value out key variable)
    if(NOT out MATCHES "(^|\n)${key}\t([^\n]*)\n")
        message(FATAL_ERROR "no ${key} in:\n${out}")
    endif()
    set(${variable} "${CMAKE_MATCH_2}" PARENT_SCOPE)
endfunction()

detect(measured --rebench)
value("${measured}" "perf/cached" cached)
if(NOT cached STREQUAL "0")
    message(FATAL_ERROR "--rebench served cached figures:\n${measured}")
endif()
foreach(key perf/cpu/single perf/cpu/all perf/memory/bandwidth perf/gpu/0/compute
            perf/gpu/0/bandwidth perf/seconds)
    value("${measured}" ${key} figure)
    if(NOT figure MATCHES "^[0-9]+(\\.[0-9]+)?$" OR figure MATCHES "^0(\\.0*)?$")
        message(FATAL_ERROR "${key} is ${figure}, not a positive number")
    endif()
endforeach()

# CMake's arithmetic is integral: the ratio in thousandths.
value("${measured}" "perf/cpu/single" single)
value("${measured}" "perf/cpu/all" all)
value("${measured}" "system/cpu/usablecores" usable)
string(REGEX REPLACE "\\..*" "" single "${single}")
string(REGEX REPLACE "\\..*" "" all "${all}")
math(EXPR ratio "${all} * 1000 / ${single}")
math(EXPR highest "${usable} * 1000 + 200")
if(ratio LESS 800 OR ratio GREATER highest)
    message(FATAL_ERROR "perf/cpu/all ${all} over perf/cpu/single ${single} is ${ratio}/1000, "
                        "outside 0.8 to ${usable}.2")
endif()
message(STATUS "perf/cpu/all over perf/cpu/single: ${ratio}/1000 with ${usable} usable processors")

detect(again)
value("${again}" "perf/cached" cached)
if(NOT cached STREQUAL "1")
    message(FATAL_ERROR "the second detection measured again:\n${again}")
endif()
string(REGEX MATCHALL "perf/[^\n]*" figures_measured "${measured}")
string(REGEX MATCHALL "perf/[^\n]*" figures_cached "${again}")
string(REPLACE "perf/cached\t0" "perf/cached\t1" figures_measured "${figures_measured}")
if(NOT figures_measured STREQUAL figures_cached)
    message(FATAL_ERROR "cached figures differ:\n${figures_measured}\n---\n${figures_cached}")
endif()

detect(skipped --no-bench)
if(skipped MATCHES "(^|\n)perf/")
    message(FATAL_ERROR "--no-bench wrote perf/ keys:\n${skipped}")
endif()

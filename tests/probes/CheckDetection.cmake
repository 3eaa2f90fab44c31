# Runs COMMAND (a detection with the bundled plug-ins) and compares its system/ keys with what
# this host says at the time: the logical processors online with getconf, the usable ones with
# nproc, the total memory with /proc/meminfo's (within 1%). Under Wine the same holds, since
# Wine passes the host's on.
execute_process(COMMAND ${COMMAND} RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "detection failed (${result}):\n${out}\n${err}")
endif()

function(detected key variable)
    if(NOT out MATCHES "(^|\n)${key}\t([^\r\n]*)")
        message(FATAL_ERROR "no ${key} in:\n${out}")
    endif()
    set(${variable} ${CMAKE_MATCH_2} PARENT_SCOPE)
endfunction()

detected("system/cpu/logicalcores" cores)
detected("system/cpu/usablecores" usable)
detected("system/memory/total" total)

execute_process(COMMAND getconf _NPROCESSORS_ONLN OUTPUT_VARIABLE host_cores OUTPUT_STRIP_TRAILING_WHITESPACE)
execute_process(COMMAND nproc OUTPUT_VARIABLE host_usable OUTPUT_STRIP_TRAILING_WHITESPACE)
file(STRINGS /proc/meminfo host_total REGEX "^MemTotal:")
string(REGEX REPLACE "^MemTotal: *([0-9]+) kB$" "\\1" host_kilobytes "${host_total}")

if(NOT cores EQUAL host_cores)
    message(FATAL_ERROR "logical cores ${cores}, getconf _NPROCESSORS_ONLN says ${host_cores}")
endif()
if(NOT usable EQUAL host_usable)
    message(FATAL_ERROR "usable logical cores ${usable}, nproc says ${host_usable}")
endif()
# Both sides in kilobytes, so the numbers stay within CMake's 64-bit arithmetic.
math(EXPR kilobytes "${total} / 1024")
math(EXPR difference "${kilobytes} - ${host_kilobytes}")
math(EXPR allowed "${host_kilobytes} / 100")
if(difference GREATER allowed OR difference LESS -${allowed})
    message(FATAL_ERROR "total memory ${kilobytes} kB, /proc/meminfo says ${host_kilobytes} kB")
endif()
message(STATUS "logical cores ${cores} (${usable} usable), total memory ${kilobytes} kB: as the host says")

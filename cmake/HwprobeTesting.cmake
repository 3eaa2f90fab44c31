# GoogleTest is built from source with the project's compiler, so the same tests build for
# both targets (the cross build cannot use the host's prebuilt libgtest).

function(hwprobe_enable_googletest)
    if(TARGET gtest)
        return()
    endif()
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
    set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
    add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
endfunction()

# hwprobe_add_test(name SOURCES ... [LIBS ...] [LABELS ...])
# One test program, run by CTest as one test (under Wine on the windows target).
function(hwprobe_add_test name)
    cmake_parse_arguments(T "" "" "SOURCES;LIBS;LABELS" ${ARGN})
    hwprobe_enable_googletest()
    add_executable(${name} ${T_SOURCES})
    target_link_libraries(${name} PRIVATE GTest::gmock_main hwprobe_warnings ${T_LIBS})
    hwprobe_link_runtime(${name})
    if(NOT T_LABELS)
        set(T_LABELS unit)
    endif()
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES LABELS "${T_LABELS}" TIMEOUT 600)
endfunction()

# hwprobe_test_hives(variable)
# A folder of the build tree for the hives of this folder's tests, sets `variable` to it. It is
# theirs alone, as a person's hive folder is: in a folder others may read, the hive warns before
# every answer.
function(hwprobe_test_hives variable)
    set(folder ${CMAKE_CURRENT_BINARY_DIR}/hives)
    file(MAKE_DIRECTORY ${folder})
    file(CHMOD ${folder} DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
    set(${variable} ${folder} PARENT_SCOPE)
endfunction()

# hwprobe_tests_use_build_hive()
# Call at the end of a test folder whose tests run detections: every detection runs the
# benchmark probe, which caches its figures in the registry, so on Linux each test of the folder
# that names no hive of its own gets one in the build tree, never the user's.
function(hwprobe_tests_use_build_hive)
    if(WIN32)
        return()
    endif()
    hwprobe_test_hives(hives)
    get_property(tests DIRECTORY PROPERTY TESTS)
    foreach(test ${tests})
        get_test_property(${test} ENVIRONMENT environment)
        if(NOT environment MATCHES "HWPROBE_REGISTRY=")
            set_property(TEST ${test} APPEND PROPERTY
                ENVIRONMENT HWPROBE_REGISTRY=${hives}/registry.sqlite)
        endif()
    endforeach()
endfunction()

# Under user-mode emulation (qemu-i386, which the linux-i386 preset puts before every test
# program where the kernel runs no 32-bit programs) a test may not be able to check all that it
# checks natively. hwprobe_emulation_limit labels such a test "emulation-limited" and names it,
# with what it leaves out and why, in the build's emulation-limits.txt, which scripts/test prints.
set(HWPROBE_USER_EMULATION OFF)
if(CMAKE_CROSSCOMPILING_EMULATOR MATCHES "qemu")
    set(HWPROBE_USER_EMULATION ON)
endif()
set(HWPROBE_EMULATION_LIMITS ${CMAKE_BINARY_DIR}/emulation-limits.txt)
file(WRITE ${HWPROBE_EMULATION_LIMITS} "")

function(hwprobe_emulation_limit test reason)
    set_property(TEST ${test} APPEND PROPERTY LABELS emulation-limited)
    file(APPEND ${HWPROBE_EMULATION_LIMITS} "${test}: ${reason}\n")
endfunction()

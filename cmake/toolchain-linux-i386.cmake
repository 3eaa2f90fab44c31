# 32-bit x86 Linux with the host's GCC (-m32, from g++-multilib) and the i386 libraries of the
# multiarch tree. Tests run natively where the kernel executes 32-bit programs, else under
# qemu-i386 (user-mode emulation), which CTest puts before every test program.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(CMAKE_C_COMPILER gcc)
set(CMAKE_CXX_COMPILER g++)
set(CMAKE_LIBRARY_ARCHITECTURE i386-linux-gnu)
foreach(kind C CXX)
    set(CMAKE_${kind}_FLAGS_INIT -m32)
endforeach()
foreach(kind EXE SHARED MODULE)
    set(CMAKE_${kind}_LINKER_FLAGS_INIT -m32)
endforeach()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)

execute_process(COMMAND /lib/i386-linux-gnu/ld-linux.so.2 --version
                RESULT_VARIABLE HWPROBE_I386_NATIVE OUTPUT_QUIET ERROR_QUIET)
if(NOT HWPROBE_I386_NATIVE EQUAL 0)
    find_program(HWPROBE_QEMU_I386 qemu-i386 REQUIRED)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${HWPROBE_QEMU_I386})
endif()

# Target-specific settings: which half of the platform seam is compiled, what it links, and
# on Windows the shared GCC runtime that every module must use.

add_library(hwprobe_warnings INTERFACE)
target_compile_options(hwprobe_warnings INTERFACE -Wall -Wextra)

if(WIN32)
    set(HWPROBE_PLATFORM win32)
    # hwprobe.dll, adapterscan.dll: Windows modules carry no "lib" prefix.
    set(CMAKE_SHARED_LIBRARY_PREFIX "")
    # shlwapi: the shell path functions of the plug-in search; advapi32: the registry.
    set(HWPROBE_PLATFORM_LIBS shlwapi advapi32)
    # C99 printf/scanf semantics from mingw-w64 instead of the old system runtime's.
    add_compile_definitions(__USE_MINGW_ANSI_STDIO=1 WIN32_LEAN_AND_MEAN NOMINMAX)

    # One unwinder for all modules: an exception thrown in a plug-in has to cross into
    # hwprobe.dll, which only works when every module uses the shared libgcc/libstdc++.
    # The unwinder's DLL is named after its exception model: DWARF-2 on 32-bit, SEH on 64-bit.
    if(CMAKE_SIZEOF_VOID_P EQUAL 8)
        set(HWPROBE_UNWINDER_DLL libgcc_s_seh-1.dll)
    else()
        set(HWPROBE_UNWINDER_DLL libgcc_s_dw2-1.dll)
    endif()
    set(triplet ${CMAKE_SYSTEM_PROCESSOR}-w64-mingw32)
    set(HWPROBE_RUNTIME_DLLS)
    foreach(dll libstdc++-6.dll ${HWPROBE_UNWINDER_DLL} libwinpthread-1.dll)
        execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
                        OUTPUT_VARIABLE found OUTPUT_STRIP_TRAILING_WHITESPACE)
        if(NOT IS_ABSOLUTE "${found}" OR NOT EXISTS "${found}")
            find_file(found_${dll} ${dll} PATHS /usr/${triplet}/lib
                      /usr/lib/gcc/${triplet}/12-posix NO_DEFAULT_PATH REQUIRED)
            set(found ${found_${dll}})
        endif()
        list(APPEND HWPROBE_RUNTIME_DLLS ${found})
    endforeach()
    set(HWPROBE_RUNTIME_DLLS ${HWPROBE_RUNTIME_DLLS} CACHE INTERNAL "")
    file(COPY ${HWPROBE_RUNTIME_DLLS} DESTINATION ${CMAKE_BINARY_DIR}/bin)

    function(hwprobe_link_runtime target)
        target_link_options(${target} PRIVATE -shared-libgcc)
    endfunction()
else()
    set(HWPROBE_PLATFORM posix)
    # 64-bit file offsets and inode numbers in 32-bit builds too: without them readdir and stat
    # fail with EOVERFLOW where a file system's directory cookies or inode numbers pass 32 bits
    # (ext4's hashed directories, as a 64-bit kernel reports them to qemu-i386). time_t, which
    # the logging interface carries, keeps its size.
    add_compile_definitions(_FILE_OFFSET_BITS=64)
    find_package(SQLite3 REQUIRED)
    set(HWPROBE_PLATFORM_LIBS ${CMAKE_DL_LIBS} pthread SQLite::SQLite3)
    set(HWPROBE_RUNTIME_DLLS "" CACHE INTERNAL "")

    function(hwprobe_link_runtime target)
    endfunction()
endif()

# Lays a program out in its own folder with what it needs beside it (the runtime DLLs on
# Windows), for tests that depend on the host program's directory.
function(hwprobe_copy_runtime_to dir)
    file(MAKE_DIRECTORY ${dir})
    if(HWPROBE_RUNTIME_DLLS)
        file(COPY ${HWPROBE_RUNTIME_DLLS} DESTINATION ${dir})
    endif()
endfunction()

# Header-only libraries of the host command, and Vulkan's headers for the display probe (which
# opens the loader at run time). Their include folder is linked into the build tree, so that a
# cross build sees them without seeing the rest of the host's /usr/include.
set(HWPROBE_THIRDPARTY_INCLUDE ${CMAKE_BINARY_DIR}/thirdparty-include)
file(MAKE_DIRECTORY ${HWPROBE_THIRDPARTY_INCLUDE})
foreach(dir CLI nlohmann toml++ vulkan vk_video)
    if(EXISTS /usr/include/${dir} AND NOT EXISTS ${HWPROBE_THIRDPARTY_INCLUDE}/${dir})
        file(CREATE_LINK /usr/include/${dir} ${HWPROBE_THIRDPARTY_INCLUDE}/${dir} SYMBOLIC)
    endif()
endforeach()
add_library(hwprobe_thirdparty INTERFACE)
target_include_directories(hwprobe_thirdparty SYSTEM INTERFACE ${HWPROBE_THIRDPARTY_INCLUDE})

# Where the command is installed with the bundled plug-ins and adapterscan beside it: the
# framework looks for plug-ins in the program's own folder. On POSIX that folder is private
# (lib/hwprobe) and bin/hwprobe links to the command; the modules find libhwprobe one level up.
include(GNUInstallDirs)
if(WIN32)
    set(HWPROBE_INSTALL_PROGRAMDIR ${CMAKE_INSTALL_BINDIR})
else()
    set(HWPROBE_INSTALL_PROGRAMDIR ${CMAKE_INSTALL_LIBDIR}/hwprobe)
endif()

# hwprobe_install_beside_command(target...)
function(hwprobe_install_beside_command)
    foreach(target ${ARGN})
        if(NOT WIN32)
            set_target_properties(${target} PROPERTIES INSTALL_RPATH "$ORIGIN/..")
        endif()
        install(TARGETS ${target}
                RUNTIME DESTINATION ${HWPROBE_INSTALL_PROGRAMDIR} COMPONENT command
                LIBRARY DESTINATION ${HWPROBE_INSTALL_PROGRAMDIR} COMPONENT command)
    endforeach()
endfunction()

# hwprobe_package_recommends(package...)
# Debian packages that a bundled plug-in uses when the machine has them (files it reads, libraries
# it loads at run time), which the command's package recommends: nothing links them, so the
# package's computed dependencies cannot name them.
function(hwprobe_package_recommends)
    set_property(GLOBAL APPEND PROPERTY HWPROBE_PACKAGE_RECOMMENDS ${ARGN})
endfunction()

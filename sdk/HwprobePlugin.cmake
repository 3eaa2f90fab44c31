# hwprobe_add_plugin(<name> TEST|INTERPRETER SOURCES <file>...)
# Builds a plug-in module: <name>.tst for a probe, <name>.intr for an interpreter, linked
# against hwprobe, exporting only what carries an export macro (GetPluginManagerAPIInterface).
# On Windows the module uses the GCC runtime shared with hwprobe.dll, which is copied beside
# it: an exception thrown in the plug-in can only reach the framework through that runtime.
function(hwprobe_add_plugin name kind)
    cmake_parse_arguments(PLUGIN "" "" "SOURCES" ${ARGN})
    if(kind STREQUAL "TEST")
        set(suffix .tst)
    elseif(kind STREQUAL "INTERPRETER")
        set(suffix .intr)
    else()
        message(FATAL_ERROR "hwprobe_add_plugin: kind must be TEST or INTERPRETER, not '${kind}'")
    endif()
    if(NOT PLUGIN_SOURCES)
        message(FATAL_ERROR "hwprobe_add_plugin: ${name} has no SOURCES")
    endif()

    add_library(${name} MODULE ${PLUGIN_SOURCES})
    set_target_properties(${name} PROPERTIES
        PREFIX "" SUFFIX ${suffix}
        CXX_STANDARD 17 CXX_STANDARD_REQUIRED ON
        CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
    target_link_libraries(${name} PRIVATE hwprobe::hwprobe)
    if(WIN32)
        target_link_options(${name} PRIVATE -shared-libgcc)
        foreach(dll ${hwprobe_RUNTIME_DLLS})
            add_custom_command(TARGET ${name} POST_BUILD
                COMMAND ${CMAKE_COMMAND} -E copy_if_different ${dll} $<TARGET_FILE_DIR:${name}>)
        endforeach()
    endif()
endfunction()

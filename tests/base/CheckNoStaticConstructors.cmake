# Fails when hwprobe runs code of its own at load time: its library must list no more static
# constructors than an empty library built the same way (whose entries come from the compiler's
# runtime), and none of its object files may contribute one.
#   cmake -DOBJDUMP=... -DLIBRARY=... -DEMPTY=... -DOBJECTS=a.o;b.o -DPOINTER_SIZE=8 -P <this>

# Static-constructor entries of a linked module.
function(count_constructors module result)
    execute_process(COMMAND ${OBJDUMP} -h -t ${module} OUTPUT_VARIABLE dump
                    RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "${OBJDUMP} could not read ${module}")
    endif()
    set(count 0)
    # ELF: the .init_array and .ctors sections hold one pointer per entry.
    string(REGEX MATCHALL "[ \t]\\.(init_array|ctors)[ \t]+[0-9a-f]+" sections "${dump}")
    foreach(section ${sections})
        string(REGEX REPLACE ".*[ \t]([0-9a-f]+)$" "\\1" size "${section}")
        math(EXPR count "${count} + 0x${size} / ${POINTER_SIZE}")
    endforeach()
    # PE: the linker gathers the .ctors entries between __CTOR_LIST__ (a -1 word) and the
    # terminating 0 word right before __DTOR_LIST__ (32-bit symbols carry one more underscore).
    if(dump MATCHES "0x([0-9a-f]+) _?__CTOR_LIST__")
        set(start ${CMAKE_MATCH_1})
        if(NOT dump MATCHES "0x([0-9a-f]+) _?__DTOR_LIST__")
            message(FATAL_ERROR "${module} has a constructor list but no destructor list")
        endif()
        math(EXPR count "${count} + (0x${CMAKE_MATCH_1} - 0x${start}) / ${POINTER_SIZE} - 2")
    endif()
    set(${result} ${count} PARENT_SCOPE)
endfunction()

count_constructors(${LIBRARY} ours)
count_constructors(${EMPTY} runtime)
message(STATUS "static constructor entries: ${ours} in ${LIBRARY}, ${runtime} in an empty library")

set(offenders)
foreach(object ${OBJECTS})
    execute_process(COMMAND ${OBJDUMP} -h ${object} OUTPUT_VARIABLE sections)
    if(sections MATCHES "[ \t]\\.(init_array|ctors)(\\.[0-9]+)?[ \t]")
        list(APPEND offenders ${object})
    endif()
endforeach()

if(NOT ours EQUAL runtime OR offenders)
    list(JOIN offenders "\n  " offenders)
    message(FATAL_ERROR "hwprobe has static constructors of its own; objects with one:\n  ${offenders}")
endif()

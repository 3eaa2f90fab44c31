# Checks a built adapter survey: its only exported function is Run, and it imports nothing from
# hwprobe. Called as cmake -DOBJDUMP=... -DLIBRARY=... -P CheckExports.cmake.

execute_process(COMMAND ${OBJDUMP} -p ${LIBRARY} OUTPUT_VARIABLE headers RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "${OBJDUMP} -p ${LIBRARY} failed")
endif()

set(exports)
if(headers MATCHES "\\[Ordinal/Name Pointer\\] Table\n(([ \t]+\\[ *[0-9]+\\] [^\n]+\n)*)")
    # PE: the export name table.
    string(REGEX MATCHALL "\\] [^\n]+" entries "${CMAKE_MATCH_1}")
    foreach(entry ${entries})
        string(SUBSTRING "${entry}" 2 -1 name)
        list(APPEND exports ${name})
    endforeach()
    string(REGEX MATCHALL "DLL Name: [^\n]+" imports "${headers}")
else()
    # ELF: the defined global, weak and unique entries of the dynamic symbol table.
    execute_process(COMMAND ${OBJDUMP} -T ${LIBRARY} OUTPUT_VARIABLE symbols)
    string(REGEX MATCHALL "[^\n]+" lines "${symbols}")
    foreach(line ${lines})
        if(NOT line MATCHES "\\*UND\\*" AND line MATCHES "^[0-9a-f]+ +[gwu] .* ([^ \t]+)$")
            list(APPEND exports ${CMAKE_MATCH_1})
        endif()
    endforeach()
    string(REGEX MATCHALL "NEEDED +[^\n]+" imports "${headers}")
endif()

if(NOT exports STREQUAL "Run")
    message(FATAL_ERROR "${LIBRARY} exports [${exports}], expected only Run")
endif()
if(imports MATCHES "hwprobe")
    message(FATAL_ERROR "${LIBRARY} imports from hwprobe: ${imports}")
endif()
message(STATUS "${LIBRARY}: exports ${exports}; imports ${imports}")

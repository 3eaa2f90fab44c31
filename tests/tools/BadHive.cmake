# Points the command at hives it cannot use, one case each in a folder of its own below WORK_DIR,
# and fails unless a person gets what they need: exit 1 and a sentence naming the file that says
# what is wrong (never a bare error number or a wrong account of the file), with the file and its
# folder left as they were. A read-only hive is still shown and exported; only a save into it
# fails.
#   -DSHOW=command;config;show;KEY -DEXPORT=command;config;export;--format;reg;KEY
#   -DSAVE=command;detect;--quiet;--save;KEY -DSAMPLE=program writing a hive -DWORK_DIR=...
cmake_minimum_required(VERSION 3.20)

# "name:size:hash" for every entry of `folder`, so that any change in it shows.
function(snapshot folder out)
    file(GLOB entries LIST_DIRECTORIES true "${folder}/*")
    set(seen)
    foreach(entry ${entries})
        if(IS_SYMLINK "${entry}" OR IS_DIRECTORY "${entry}")
            list(APPEND seen "${entry}:other")
        else()
            file(SIZE "${entry}" size)
            file(SHA256 "${entry}" hash)
            list(APPEND seen "${entry}:${size}:${hash}")
        endif()
    endforeach()
    set(${out} "${seen}" PARENT_SCOPE)
endfunction()

# Runs `command` on the hive of `case` and checks its exit status, that its output matches
# `expected` and that it does not match `wrong`.
function(expect case command status expected wrong)
    execute_process(COMMAND ${${command}} RESULT_VARIABLE result OUTPUT_VARIABLE out
                    ERROR_VARIABLE err)
    if(NOT result EQUAL status OR NOT "${out}${err}" MATCHES "${expected}"
       OR (wrong AND "${out}${err}" MATCHES "${wrong}"))
        message(SEND_ERROR "${case}, ${command}: exit ${result} (expected ${status}), output "
                "should match \"${expected}\" and not \"${wrong}\":\n${out}${err}")
    endif()
endfunction()

set(cases text folder link truncated read-only)
foreach(case ${cases})
    set(folder "${WORK_DIR}/bad-hives/${case}")
    file(REMOVE_RECURSE "${folder}")
    file(MAKE_DIRECTORY "${folder}")
    file(CHMOD "${folder}" DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
    set(hive "${folder}/registry.sqlite")
    set(ENV{HWPROBE_REGISTRY} "${hive}")
    if(case STREQUAL "text")
        file(WRITE "${hive}" "these are a user's notes, not a registry hive\n")
    elseif(case STREQUAL "folder")
        file(MAKE_DIRECTORY "${hive}")
    elseif(case STREQUAL "link")
        file(CREATE_LINK "gone.sqlite" "${hive}" SYMBOLIC)
    else()
        execute_process(COMMAND ${SAMPLE} RESULT_VARIABLE made)
        if(NOT made EQUAL 0)
            message(FATAL_ERROR "${case}: the sample hive could not be made")
        endif()
        if(case STREQUAL "truncated")
            execute_process(COMMAND truncate -s 4096 "${hive}")
        else()
            file(CHMOD "${hive}" PERMISSIONS OWNER_READ)
        endif()
    endif()
    snapshot("${folder}" before)

    # The file's name, then what is wrong with it.
    string(REGEX REPLACE "([][.+*?^$()|\\\\])" "\\\\\\1" named "${hive}")
    if(case STREQUAL "text")
        expect(${case} SHOW 1 "${named} is not a registry hive" "registry error")
    elseif(case STREQUAL "folder")
        expect(${case} SHOW 1 "${named} is a folder" "access denied")
    elseif(case STREQUAL "link")
        expect(${case} SHOW 1 "${named} is a symbolic link to gone.sqlite, which does not exist"
               "registry error")
    elseif(case STREQUAL "truncated")
        expect(${case} SHOW 1 "${named} is damaged" "not a registry hive")
        expect(${case} EXPORT 1 "${named} is damaged" "not a registry hive")
    else()
        expect(${case} SHOW 0 "Game" "")
        expect(${case} EXPORT 0 "REGEDIT4" "")
        expect(${case} SAVE 1 "${named} is read-only" "readonly database")
    endif()

    snapshot("${folder}" after)
    if(NOT before STREQUAL after)
        message(SEND_ERROR "${case}: the folder changed:\n${before}\nnow:\n${after}")
    endif()
    file(CHMOD "${folder}" DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
endforeach()

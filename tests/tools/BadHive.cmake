# Points the command at a file that is no registry hive, runs COMMAND and fails unless it exits
# 1, says so naming the file, and leaves the file as it was.
set(hive "${WORK_DIR}/not-a-hive.sqlite")
set(content "these are a user's notes, not a registry hive\n")
file(WRITE "${hive}" "${content}")
set(ENV{HWPROBE_REGISTRY} "${hive}")
execute_process(COMMAND ${COMMAND} RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
file(READ "${hive}" after)
string(FIND "${err}" "${hive}" named)
if(NOT result EQUAL 1 OR named EQUAL -1 OR NOT after STREQUAL content)
    message(FATAL_ERROR "exit ${result}, file now:\n${after}\nstdout:\n${out}\nstderr:\n${err}")
endif()
message(STATUS "refused as expected:\n${err}")

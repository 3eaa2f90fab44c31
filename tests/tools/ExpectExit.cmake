# Runs COMMAND and fails unless it exits with EXPECTED_EXIT and, when EXPECTED_OUTPUT is set, its
# standard output and error match that regular expression; and, when ABSENT is set, unless that
# file is missing afterwards (it is removed before).
if(ABSENT)
    file(REMOVE "${ABSENT}")
endif()
execute_process(COMMAND ${COMMAND} RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT result STREQUAL EXPECTED_EXIT)
    message(FATAL_ERROR "exit ${result}, expected ${EXPECTED_EXIT}\nstdout:\n${out}\nstderr:\n${err}")
endif()
if(EXPECTED_OUTPUT AND NOT "${out}${err}" MATCHES "${EXPECTED_OUTPUT}")
    message(FATAL_ERROR "output does not match ${EXPECTED_OUTPUT}\nstdout:\n${out}\nstderr:\n${err}")
endif()
if(ABSENT AND EXISTS "${ABSENT}")
    message(FATAL_ERROR "${ABSENT} was written\nstdout:\n${out}\nstderr:\n${err}")
endif()
message(STATUS "exit ${result} as expected")

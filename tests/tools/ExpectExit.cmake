# Runs COMMAND and fails unless it exits with EXPECTED_EXIT.
execute_process(COMMAND ${COMMAND} RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT result STREQUAL EXPECTED_EXIT)
    message(FATAL_ERROR "exit ${result}, expected ${EXPECTED_EXIT}\nstdout:\n${out}\nstderr:\n${err}")
endif()
message(STATUS "exit ${result} as expected")

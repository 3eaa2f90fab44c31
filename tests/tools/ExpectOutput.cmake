# Runs COMMAND and fails unless it exits 0 and its standard output, with "\r\n" read as "\n",
# is the content of the file EXPECTED after replacing each FROM in it by TO (when given).
execute_process(COMMAND ${COMMAND} RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
string(REPLACE "\r\n" "\n" out "${out}")
file(READ "${EXPECTED}" expected)
if(DEFINED FROM)
    string(REPLACE "${FROM}" "${TO}" expected "${expected}")
endif()
if(NOT result EQUAL 0 OR NOT out STREQUAL expected)
    message(FATAL_ERROR "exit ${result}\nstdout:\n${out}\nexpected:\n${expected}\nstderr:\n${err}")
endif()
message(STATUS "output as expected")

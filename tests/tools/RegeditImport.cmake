# Runs EXPORT, which prints the sample as a .reg file, renames the sample's key in it to one
# named "imported", and has REGEDIT import the file silently.
execute_process(COMMAND ${EXPORT} RESULT_VARIABLE result OUTPUT_VARIABLE text ERROR_VARIABLE err)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "export: exit ${result}\n${err}")
endif()
string(REPLACE "hwprobe-command-test\\sample" "hwprobe-command-test\\imported" text "${text}")
file(WRITE "${WORK_DIR}/imported.reg" "${text}")
# A relative path: regedit runs with a Windows view of the file system.
execute_process(COMMAND ${REGEDIT} /s imported.reg WORKING_DIRECTORY "${WORK_DIR}"
                RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "regedit: exit ${result}\n${out}\n${err}")
endif()
message(STATUS "imported:\n${text}")

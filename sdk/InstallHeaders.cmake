# Installs the project headers that sdk/PublicHeaders.cpp includes, directly or not, keeping
# their paths below the source tree. The compiler lists them (-MM). Run at install time through
# install(CODE), so DESTDIR and the install prefix apply as to every other file; the caller sets
# COMPILER, SOURCE_DIR and DESTINATION.
execute_process(
    COMMAND "${COMPILER}" -std=c++17 "-I${SOURCE_DIR}" -MM -MT headers
            "${SOURCE_DIR}/sdk/PublicHeaders.cpp"
    OUTPUT_VARIABLE dependencies
    ERROR_VARIABLE errors
    RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "Listing the SDK's public headers with ${COMPILER} failed (${result}); "
                        "fix the headers that sdk/PublicHeaders.cpp includes:\n${errors}")
endif()
string(REGEX REPLACE "\\\\\r?\n" " " dependencies "${dependencies}")
string(REGEX REPLACE "^[^:]*: " "" dependencies "${dependencies}")
string(REGEX MATCHALL "[^ \t\r\n]+" files "${dependencies}")
foreach(file ${files})
    get_filename_component(file "${file}" ABSOLUTE BASE_DIR "${SOURCE_DIR}")
    file(RELATIVE_PATH relative "${SOURCE_DIR}" "${file}")
    if(relative MATCHES "^\\.\\./" OR NOT relative MATCHES "\\.h$")
        continue()
    endif()
    get_filename_component(subdir "${relative}" DIRECTORY)
    file(INSTALL "${file}" DESTINATION "${DESTINATION}/${subdir}")
endforeach()

# Installs the project headers named in a compiler dependency file, keeping their paths below
# the source tree. Run at install time:
#   cmake -DDEPFILE=... -DSOURCE_DIR=... -DDESTINATION=... -P InstallHeaders.cmake
# (through install(CODE), so DESTDIR and the install prefix apply as to every other file).
file(READ "${DEPFILE}" dependencies)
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

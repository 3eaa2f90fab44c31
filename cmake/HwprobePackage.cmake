# The packages cpack makes of an install. On Linux, Debian packages split the way Debian splits
# a library: libhwprobe1 (the shared library), libhwprobe-dev (headers, the development link,
# the archive library, the CMake and pkg-config files) and hwprobe (the command with its
# plug-ins, manual page and completion), each with a -dbgsym package of its debug information
# when the build has any. On Windows, one ZIP of everything, stripped.
# Included after every install rule: it reads what the plug-ins asked the package to recommend.

# Who answers for the packages: their Maintainer and the changelog's signature.
set(HWPROBE_PACKAGE_CONTACT "hwprobe developers <hwprobe@example.org>" CACHE STRING
    "Name and mail address of whoever publishes the packages")

set(CPACK_PACKAGE_NAME hwprobe)
set(CPACK_PACKAGE_VENDOR "hwprobe developers")
set(CPACK_PACKAGE_CONTACT ${HWPROBE_PACKAGE_CONTACT})
set(CPACK_PACKAGE_CHECKSUM SHA256)

if(WIN32)
    set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
        "Finds out what a PC can do and turns the answer into configuration")
    set(CPACK_GENERATOR ZIP)
    set(CPACK_STRIP_FILES ON)
    include(CPack)
    return()
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL runtime development command)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_DEBIAN_PACKAGE_SOURCE hwprobe)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Dependencies on the system's libraries come from the binaries (dpkg-shlibdeps); between our
# packages they are exact versions.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The command and plug-ins need libhwprobe.so.1, which is in another of our packages: the build's
# copy tells dpkg-shlibdeps what it is.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_LIBRARY_OUTPUT_DIRECTORY})
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)
set(CPACK_COMPONENT_DEVELOPMENT_DEPENDS runtime)
set(CPACK_COMPONENT_COMMAND_DEPENDS runtime)
set(CPACK_DEBIAN_DEBUGINFO_PACKAGE ON)

set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME libhwprobe${PROJECT_VERSION_MAJOR})
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION libs)
# A shlibs file for libhwprobe1 (only it has a versioned library), and ldconfig to run after
# it is installed or removed.
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
set(CPACK_DEBIAN_RUNTIME_PACKAGE_CONTROL_EXTRA ${PROJECT_SOURCE_DIR}/packaging/triggers)
# Each package's description: its summary line, then lines short enough for a terminal.
string(CONCAT CPACK_COMPONENT_RUNTIME_DESCRIPTION
    "hardware detection and configuration framework\n"
    "The hwprobe library: the framework object that loads probe and interpreter\n"
    "plug-ins, runs a detection and gathers the configuration the interpreters\n"
    "choose; the result database, typed configuration parameters and their\n"
    "persistence, and the memory runtime under them.")

set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME libhwprobe-dev)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
string(CONCAT CPACK_COMPONENT_DEVELOPMENT_DESCRIPTION
    "hardware detection and configuration framework - development files\n"
    "Headers, the development link, the archive library (configurations as JSON\n"
    "files), a CMake package with hwprobe_add_plugin() and a pkg-config file, for\n"
    "host programs and for probe and interpreter plug-ins built outside hwprobe.")

set(CPACK_DEBIAN_COMMAND_PACKAGE_NAME hwprobe)
set(CPACK_DEBIAN_COMMAND_PACKAGE_SECTION utils)
get_property(recommends GLOBAL PROPERTY HWPROBE_PACKAGE_RECOMMENDS)
if(recommends)
    list(REMOVE_DUPLICATES recommends)
    list(JOIN recommends ", " CPACK_DEBIAN_COMMAND_PACKAGE_RECOMMENDS)
endif()
string(CONCAT CPACK_COMPONENT_COMMAND_DESCRIPTION
    "finds out what a PC can do and turns it into configuration\n"
    "The hwprobe command runs a detection on this machine with the bundled probes\n"
    "(operating system, processor, memory, display adapters and outputs) and the\n"
    "bundled video settings interpreter, prints the results and the configuration,\n"
    "and saves, exports and imports configurations.")

# Debian wants a copyright file and a changelog in every package's documentation folder.
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/packaging)
configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog.in ${CMAKE_BINARY_DIR}/packaging/changelog
               @ONLY)
execute_process(COMMAND gzip -9n -c ${CMAKE_BINARY_DIR}/packaging/changelog
                OUTPUT_FILE ${CMAKE_BINARY_DIR}/packaging/changelog.gz COMMAND_ERROR_IS_FATAL ANY)
foreach(component runtime development command)
    string(TOUPPER ${component} upper)
    install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright ${CMAKE_BINARY_DIR}/packaging/changelog.gz
            DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${CPACK_DEBIAN_${upper}_PACKAGE_NAME}
            COMPONENT ${component})
endforeach()

include(CPack)

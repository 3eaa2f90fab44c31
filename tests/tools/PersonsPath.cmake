# A person's path through the configuration, in fresh processes against the registry of the test
# (a hive of the build tree on Linux, Wine's on Windows), in WORK_DIR:
# - each file format (and the .reg text of a saved key) exports and reads back with nothing
#   changed;
# - an exported TOML file edited with sed, imported with --save: config show shows the new
#   value, and detect --load keeps it;
# - each invalid edit of a table fails with its exact message and leaves the saved tree as it
#   was (its .reg text and, on Linux, the hive file's checksum);
# - a saved resolution that this machine does not offer is dropped by detect --load, saying so,
#   while the other saved values are applied.
# RUN is the command (with its emulator), SAVED_RESOLUTION the program that saves the resolution.
set(key "HKCU\\Software\\hwprobe-settings-test")

function(run expected_exit)
    execute_process(COMMAND ${RUN} ${ARGN} WORKING_DIRECTORY ${WORK_DIR}
                    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
    string(REPLACE "\r\n" "\n" out "${out}")
    string(REPLACE "\r\n" "\n" err "${err}")
    if(NOT result STREQUAL expected_exit)
        message(FATAL_ERROR "${ARGN}: exit ${result}, expected ${expected_exit}\nstdout:\n${out}\nstderr:\n${err}")
    endif()
    set(out "${out}" PARENT_SCOPE)
    set(err "${err}" PARENT_SCOPE)
endfunction()

function(expect_output what expected)
    if(NOT "${what}" STREQUAL "${expected}")
        message(FATAL_ERROR "expected:\n${expected}\ngot:\n${what}")
    endif()
endfunction()

function(expect_match what pattern)
    if(NOT "${what}" MATCHES "${pattern}")
        message(FATAL_ERROR "expected a match of ${pattern} in:\n${what}")
    endif()
endfunction()

# What the saved tree is: its .reg text and, where the hive is a file, the file's checksum.
function(saved_state out_var)
    run(0 config export --format reg ${key})
    set(state "${out}")
    if(DEFINED ENV{HWPROBE_REGISTRY})
        file(SHA256 "$ENV{HWPROBE_REGISTRY}" hash)
        string(APPEND state "\nhive ${hash}")
    endif()
    set(${out_var} "${state}" PARENT_SCOPE)
endfunction()

# A .reg file is the text of a saved key: the detection's configuration saved first.
run(0 detect --quiet --save ${key})
foreach(format toml json archive reg)
    if(format STREQUAL "reg")
        run(0 config export --format reg ${key} --output round-trip.reg)
    else()
        run(0 config export --format ${format} --output round-trip.${format})
    endif()
    run(0 config import round-trip.${format})
    expect_output("${out}" "Nothing changed.\n")
endforeach()

# Edited with sed, as a person would, imported and saved.
run(0 detect --quiet --save ${key})
run(0 config export --output edited.toml)
execute_process(COMMAND sed -i -e "s/^Quality = \"[A-Za-z]*\"/Quality = \"Ultra\"/"
                        -e "s/^Gamma = .*/Gamma = 2.2/" edited.toml
                WORKING_DIRECTORY ${WORK_DIR} COMMAND_ERROR_IS_FATAL ANY)
# The resolutions this machine offers, as the file's comment lists them, and the one chosen.
file(READ ${WORK_DIR}/edited.toml exported)
if(NOT exported MATCHES "\nResolution = \"([^\"]*)\" +# ([^\n]*)\n")
    message(FATAL_ERROR "no resolution with its choices in:\n${exported}")
endif()
set(resolution "${CMAKE_MATCH_1}")
set(resolutions "${CMAKE_MATCH_2}")
run(0 config import edited.toml --save ${key})
expect_match("${out}" "^(Video\\.Quality: [A-Za-z]+ -> Ultra\n)?Video\\.Gamma: 1\\.0 -> 2\\.2\n$")
run(0 config show ${key})
expect_match("${out}" "\n    Quality = REG_SZ \"Ultra\"\n")
expect_match("${out}" "\n    Gamma = REG_SZ \"2\\.200000048\"\n")
run(0 config get Video.Quality Video.Gamma --from ${key})
expect_output("${out}" "Ultra\n2.2\n")
run(0 detect --load ${key})
expect_match("${out}" "\n  Video/Quality\tUltra\n")
expect_output("${err}" "")

# The line of the exported file that starts with `start`, in `out_var`: the messages name it.
function(line_of start out_var)
    execute_process(COMMAND grep -n -m 1 "^${start}" edited.toml WORKING_DIRECTORY ${WORK_DIR}
                    OUTPUT_VARIABLE found COMMAND_ERROR_IS_FATAL ANY)
    string(REGEX REPLACE ":.*" "" found "${found}")
    set(${out_var} ${found} PARENT_SCOPE)
endfunction()
line_of("\\[Video\\]" video_line)
line_of("Resolution =" resolution_line)
line_of("Quality =" quality_line)
line_of("VSync =" vsync_line)
line_of("Gamma =" gamma_line)

# Invalid edits: the exact message, and nothing saved. ("<semicolon>" stands for ";".)
saved_state(before)
set(cases
    "s/^Quality = .*/Quality = \"Best\"/"
    "hwprobe: edited-bad.toml, line ${quality_line}, column 11: Video.Quality is \"Best\", which is not one of its entries: Low, Medium, High, Ultra.\n"
    "s/^Resolution = .*/Resolution = \"banana!!\"/"
    "hwprobe: edited-bad.toml, line ${resolution_line}, column 14: Video.Resolution is \"banana!!\", which is not one of the choices it offers: ${resolutions}.\n"
    "s/^VSync = .*/VSnyc = false/"
    "hwprobe: edited-bad.toml, line ${vsync_line}, column 1: there is no setting Video.VSnyc<semicolon> did you mean Video.VSync?\n"
    "s/^VSync = .*/VSync = 1/"
    "hwprobe: edited-bad.toml, line ${vsync_line}, column 9: Video.VSync is 1, but it takes true or false.\n"
    "s/^Gamma = .*/Gamma = 1e39/"
    "hwprobe: edited-bad.toml, line ${gamma_line}, column 9: Video.Gamma is 1e+39, larger than the numbers it takes, up to 3.40282347e+38.\n"
    "s/^\\[Video\\]/[Vidoe]/"
    "hwprobe: edited-bad.toml, line ${video_line}, column 2: there is no setting Vidoe<semicolon> did you mean Video?\n")
list(LENGTH cases count)
math(EXPR last "${count} - 1")
foreach(i RANGE 0 ${last} 2)
    math(EXPR m "${i} + 1")
    list(GET cases ${i} edit)
    list(GET cases ${m} message)
    # A semicolon would split the list.
    string(REPLACE "<semicolon>" ";" message "${message}")
    configure_file(${WORK_DIR}/edited.toml ${WORK_DIR}/edited-bad.toml COPYONLY)
    # A valid change beside the invalid one: it must not be applied either.
    execute_process(COMMAND sed -i -e "${edit}" -e "s/^TextureQuality = .*/TextureQuality = \"Low\"/"
                            edited-bad.toml
                    WORKING_DIRECTORY ${WORK_DIR} COMMAND_ERROR_IS_FATAL ANY)
    run(1 config import edited-bad.toml --save ${key})
    expect_output("${out}" "")
    expect_output("${err}" "${message}hwprobe: nothing was changed or saved; correct edited-bad.toml and import it again.\n")
    saved_state(after)
    expect_output("${after}" "${before}")
endforeach()
run(1 config set Video.Quality=Best Video.VSync=false --save ${key})
expect_output("${err}" "hwprobe: Video.Quality is \"Best\", which is not one of its entries: Low, Medium, High, Ultra.\nhwprobe: nothing was changed or saved.\n")
saved_state(after)
expect_output("${after}" "${before}")

# A resolution saved for a monitor that is gone.
execute_process(COMMAND ${SAVED_RESOLUTION} "Software\\hwprobe-settings-test"
                COMMAND_ERROR_IS_FATAL ANY)
run(0 detect --load ${key})
expect_output("${err}" "hwprobe: HKEY_CURRENT_USER\\Software\\hwprobe-settings-test: Video.Resolution is \"5120x2880\", which is not one of the choices it offers: ${resolutions}. The saved value is dropped.\n")
expect_match("${out}" "\n  Video/Resolution\t${resolution}\n")
expect_match("${out}" "\n  Video/Quality\tUltra\n")
message(STATUS "a person's path works")

# The README's logon screen, docs/rustymod-ans.png, is the logon.png intro-maker writes for The
# Rusty Modem.
#   cmake -DINTRO_MAKER=intro-maker -DPICTURE=docs/rustymod-ans.png -DMADE=scratch
#         -P readme_logon_screen.cmake
set(options --message "Files, doors and FidoNet echomail since the days of 2400 baud. Call The Rusty Modem tonight!"
    --board "The Rusty Modem" --telnet rustymodem.example.net:2323 --sysop "Night Owl" --nodes 2
    --since 1994 --no-media --output ${MADE})
file(REMOVE_RECURSE ${MADE})
execute_process(COMMAND ${INTRO_MAKER} ${options} OUTPUT_QUIET RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "intro-maker failed: ${status}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${PICTURE} ${MADE}/logon.png
                RESULT_VARIABLE differs)
if(differs)
  message(FATAL_ERROR "${PICTURE} is not the logon.png that intro-maker gives; copy it from "
                      "${MADE}/logon.png (intro-maker ${options})")
endif()
file(REMOVE_RECURSE ${MADE})

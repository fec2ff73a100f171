# The README's picture, docs/intro.png, is what intro-run gives for it: after pass 392 (the
# bars spread over the middle and the board's name at the start of the scroller), at 4:3.
#   cmake -DINTRO_RUN=intro-run -DPICTURE=docs/intro.png -DMADE=scratch.png -P readme_picture.cmake
set(options --png 392:${MADE} --aspect 4:3)
execute_process(COMMAND ${INTRO_RUN} ${options} OUTPUT_QUIET RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "intro-run ${options} failed: ${status}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${PICTURE} ${MADE} RESULT_VARIABLE differs)
file(REMOVE ${MADE})
if(differs)
  message(FATAL_ERROR "${PICTURE} is not the picture that intro-run gives; make it again with "
                      "intro-run --png 392:${PICTURE} --aspect 4:3")
endif()

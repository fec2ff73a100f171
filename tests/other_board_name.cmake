# Builds the intro for a board of another name in a tree of its own, and runs the intro's tests
# there that hold for any board: the bars, the start-up, the keys and the band of the scroller,
# in the native build and INTRO.COM alike.
#   cmake -DSOURCE_DIR=dir -DBUILD_DIR=dir -DBOARD_NAME=name -P other_board_name.cmake
execute_process(
  COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${BUILD_DIR} "-DINTRO_BOARD_NAME=${BOARD_NAME}"
  RESULT_VARIABLE failed OUTPUT_VARIABLE said ERROR_VARIABLE said)
if(failed)
  message(FATAL_ERROR "configuring for \"${BOARD_NAME}\" failed:\n${said}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target intro_test --parallel 6
  RESULT_VARIABLE failed OUTPUT_VARIABLE said ERROR_VARIABLE said)
if(failed)
  message(FATAL_ERROR "building for \"${BOARD_NAME}\" failed:\n${said}")
endif()
# The tests that name the default text's length (147 characters, a round of 1,176 passes).
execute_process(
  COMMAND ${BUILD_DIR}/tests/intro_test
          --gtest_filter=-ScrollTextTest.*:*MessageRepeatsEvery1176Passes*
  RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "the intro's tests fail for \"${BOARD_NAME}\"")
endif()

# Runs intro-maker on the intro's own text for the release: the text as INTRO.COM links it
# (TEXT_ROOM: ScrollText's length byte, then its characters), the ad's version the project's
# (AD_VERSION, MAJOR.MINOR), the ZIP dated as the release is (DATE_FILE, from
# source_date.cmake). intro-maker writes its files into OUTPUT together, or none; what it says
# is shown only when it fails. It makes no GIF or video, unless MEDIA is set: then it makes
# them as well, of the text padded to loop in one round (--pad-to-loop), and the files it makes
# beside them are of that padded text, not the release's.
#   cmake -DINTRO_MAKER=program -DTEXT_ROOM=file -DAD_VERSION=X.Y -DDATE_FILE=file -DOUTPUT=dir
#         [-DMEDIA=ON] -P run_intro_maker.cmake
file(READ ${TEXT_ROOM} length HEX LIMIT 1)
math(EXPR length "0x0${length}")
file(READ ${TEXT_ROOM} message OFFSET 1 LIMIT ${length})
file(READ ${DATE_FILE} seconds)
# As source_date.cmake had it, for intro-maker to judge.
string(REGEX REPLACE "\n$" "" seconds "${seconds}")
set(ENV{SOURCE_DATE_EPOCH} "${seconds}")
if(MEDIA)
  set(media --pad-to-loop)
else()
  set(media --no-media)
endif()
execute_process(COMMAND ${INTRO_MAKER} --message "${message}" --ad-version ${AD_VERSION}
                        ${media} --output ${OUTPUT}
  RESULT_VARIABLE failed OUTPUT_VARIABLE said ERROR_VARIABLE said)
if(failed)
  message(FATAL_ERROR "${said}")
endif()

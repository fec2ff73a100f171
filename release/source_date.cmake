# Settles the date the release carries, as seconds since 1970-01-01 00:00:00 UTC, and writes
# it to OUTPUT only when it changed, so that what depends on it is remade only then:
#   - SOURCE_DATE_EPOCH from the environment, when it is set (as reproducible builds do), as it
#     is: intro-maker, which makes the release's files with it, refuses one that is no count of
#     seconds, in the words it has for any run;
#   - else the committer date of HEAD, when SOURCE_DIR is the top of a git checkout;
#   - else 315532800, 1980-01-01 00:00:00, the first moment a ZIP entry can hold.
#   cmake -DSOURCE_DIR=dir -DOUTPUT=file -P source_date.cmake
set(seconds "")
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(seconds "$ENV{SOURCE_DATE_EPOCH}")
  set(origin "SOURCE_DATE_EPOCH")
else()
  find_program(GIT git)
  if(GIT)
    execute_process(COMMAND ${GIT} -C ${SOURCE_DIR} rev-parse --show-toplevel
      OUTPUT_VARIABLE top OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE failed)
    file(REAL_PATH "${SOURCE_DIR}" source)
    if(NOT failed AND top)
      file(REAL_PATH "${top}" top)
    endif()
    if(NOT failed AND top STREQUAL source)
      execute_process(COMMAND ${GIT} -C ${SOURCE_DIR} log -1 --format=%ct
        OUTPUT_VARIABLE seconds OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
      set(origin "the commit date of HEAD")
    endif()
  endif()
  if(NOT seconds MATCHES "^[0-9]+$")
    set(seconds 315532800)
    set(origin "no git checkout here, so the first date a ZIP entry can hold")
  endif()
endif()

set(previous "")
if(EXISTS ${OUTPUT})
  file(READ ${OUTPUT} previous)
endif()
if(NOT previous STREQUAL "${seconds}\n")
  file(WRITE ${OUTPUT}.part "${seconds}\n")
  file(RENAME ${OUTPUT}.part ${OUTPUT})
  if(origin STREQUAL "SOURCE_DATE_EPOCH")
    # Not checked here: it is shown as given, and intro-maker judges it.
    message("Release date: SOURCE_DATE_EPOCH=\"${seconds}\", as intro-maker reads it")
  else()
    message("Release date: ${seconds} seconds since 1970 (${origin})")
  endif()
endif()

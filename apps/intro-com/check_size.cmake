# Holds INTRO.COM to its size budget: moves PACKED to INTRO_COM when it is BUDGET bytes or
# fewer, and otherwise removes it and fails.
#   cmake -DPACKED=file -DINTRO_COM=file -DBUDGET=bytes -P check_size.cmake
file(SIZE ${PACKED} size)
if(size GREATER BUDGET)
  file(REMOVE ${PACKED})
  message(FATAL_ERROR "INTRO.COM is ${size} bytes, over its budget of ${BUDGET} bytes")
endif()
file(RENAME ${PACKED} ${INTRO_COM})
message("INTRO.COM: ${size} bytes (budget ${BUDGET})")

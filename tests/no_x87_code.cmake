# Fails when the DOS program's code holds an x87 instruction (ESC D8h..DFh or fwait): a PC
# without a maths coprocessor could not run it. Only the code is disassembled, from the image's
# start to __code_end; the constants after it may hold any bytes.
#   cmake -DOBJDUMP=objdump -DNM=nm -DELF=intro_program.bin.elf -P no_x87_code.cmake
execute_process(COMMAND ${NM} ${ELF} OUTPUT_VARIABLE symbols COMMAND_ERROR_IS_FATAL ANY)
string(REGEX MATCH "([0-9a-f]+) [A-Za-z] __code_end" code_end "${symbols}")
if(NOT code_end)
  message(FATAL_ERROR "${ELF} has no __code_end")
endif()
execute_process(
  COMMAND ${OBJDUMP} -d -m i8086 --stop-address=0x${CMAKE_MATCH_1} ${ELF}
  OUTPUT_VARIABLE code COMMAND_ERROR_IS_FATAL ANY)
string(REGEX MATCHALL "\n +[0-9a-f]+:\t[0-9a-f ]+\t(f[a-z0-9]*)[^\n]*" x87 "${code}")
if(x87)
  list(JOIN x87 "" listed)
  message(FATAL_ERROR "x87 instructions in the code of ${ELF}:${listed}")
endif()
string(REGEX MATCHALL "\n +[0-9a-f]+:\t" instructions "${code}")
list(LENGTH instructions count)
message("${count} instructions, none of them x87")

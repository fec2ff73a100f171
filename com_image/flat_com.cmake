# Flat 16-bit DOS programs, linked by the host's g++ in 16-bit mode (-m16): INTRO.COM's
# unpacker and program (apps/intro-com/), and the small programs the tests run.

# The toolchain settings are internal cache entries so that add_flat_com sees them from any
# directory.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  set(dos_cxx ${CMAKE_CXX_COMPILER})
else()
  find_program(dos_cxx NAMES g++ REQUIRED)
endif()
if(CMAKE_OBJCOPY)
  set(dos_objcopy ${CMAKE_OBJCOPY})
else()
  find_program(dos_objcopy NAMES objcopy REQUIRED)
endif()
set(DOS_CXX ${dos_cxx} CACHE INTERNAL "g++ for the DOS programs")
set(DOS_OBJCOPY ${dos_objcopy} CACHE INTERNAL "objcopy for the DOS programs")
set(DOS_LINK_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/flat_com.ld CACHE INTERNAL "")
# Real mode on a 386: 32-bit registers and addresses with prefixes, no library, nothing
# that needs a run-time (exceptions, RTTI, unwinding, stack protector, constructors).
set(DOS_FLAGS
  -m16 -march=i386 -ffreestanding -nostdlib -static -fno-pic -fno-pie -no-pie
  -fno-exceptions -fno-rtti -fno-asynchronous-unwind-tables -fno-unwind-tables
  -fno-stack-protector -fcf-protection=none -fno-ident -Wa,--noexecstack
  CACHE INTERNAL "")
set(DOS_LINK_FLAGS
  -T ${DOS_LINK_SCRIPT} -Wl,--gc-sections -Wl,--build-id=none -Wl,--no-warn-rwx-segments
  CACHE INTERNAL "")

# add_flat_com(OUTPUT file LOAD_ADDRESS address SOURCES ... [FLAGS ...] [DEPENDS ...])
# Links the sources (C++ or .S) into one flat 16-bit binary image at LOAD_ADDRESS, code in
# section .entry first; a .COM program is one linked at 0x100.
function(add_flat_com)
  cmake_parse_arguments(PARSE_ARGV 0 COM "" "OUTPUT;LOAD_ADDRESS" "SOURCES;FLAGS;DEPENDS")
  set(elf ${COM_OUTPUT}.elf)
  add_custom_command(
    OUTPUT ${COM_OUTPUT}
    BYPRODUCTS ${elf} ${COM_OUTPUT}.map ${COM_OUTPUT}.part
    COMMAND ${DOS_CXX} ${DOS_FLAGS} ${COM_FLAGS} -I${PROJECT_SOURCE_DIR} ${DOS_LINK_FLAGS}
            -Wl,--defsym=LOAD_ADDRESS=${COM_LOAD_ADDRESS} -Wl,-Map,${COM_OUTPUT}.map
            ${COM_SOURCES} -o ${elf}
    # Whole or not at all: a cut-short image would still pack and load.
    COMMAND ${DOS_OBJCOPY} -O binary ${elf} ${COM_OUTPUT}.part
    COMMAND ${CMAKE_COMMAND} -E rename ${COM_OUTPUT}.part ${COM_OUTPUT}
    DEPENDS ${COM_SOURCES} ${COM_DEPENDS} ${DOS_LINK_SCRIPT}
    COMMENT "Linking ${COM_OUTPUT}"
    VERBATIM)
endfunction()

# add_com_unpacker(OUTPUT file IMAGE_ORIGIN address)
# The unpacker at the front of a packed .COM (unpack.S), for a program linked at IMAGE_ORIGIN.
function(add_com_unpacker)
  cmake_parse_arguments(PARSE_ARGV 0 UNPACKER "" "OUTPUT;IMAGE_ORIGIN" "")
  add_flat_com(OUTPUT ${UNPACKER_OUTPUT} LOAD_ADDRESS 0x100
    SOURCES ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/unpack.S
    FLAGS -DIMAGE_ORIGIN=${UNPACKER_IMAGE_ORIGIN}
    DEPENDS ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/packed_constants.h)
endfunction()

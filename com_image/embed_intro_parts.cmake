# Writes a C++ file that builds in the parts of INTRO.COM (com_image/intro_com.h): the unpacker, the
# program image without the scroller's text, the text's room and the image's origin, so that
# the maker needs no compiler to make another INTRO.COM.
#   cmake -DUNPACKER=file -DPROGRAM=file -DTEXT_ROOM=file -DORIGIN=address -DOUTPUT=file.cpp
#         -P embed_intro_parts.cmake
function(byte_array name file)
  file(READ ${file} hex HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(REGEX REPLACE "((0x..,){16})" "\\1\n    " bytes "${bytes}")
  set(arrays "${arrays}const uint8_t ${name}[] = {\n    ${bytes}};\n" PARENT_SCOPE)
endfunction()

set(arrays "")
byte_array(kUnpacker ${UNPACKER})
byte_array(kProgram ${PROGRAM})
byte_array(kTextRoom ${TEXT_ROOM})
file(WRITE ${OUTPUT}.part "// Made by the build from INTRO.COM's linked parts (com_image/embed_intro_parts.cmake).
#include \"com_image/intro_com.h\"

namespace com_image {

namespace {
${arrays}}  // namespace

IntroParts BuiltIntroParts() {
  return {kUnpacker, kProgram, kTextRoom, ${ORIGIN}};
}

}  // namespace com_image
")
file(RENAME ${OUTPUT}.part ${OUTPUT})

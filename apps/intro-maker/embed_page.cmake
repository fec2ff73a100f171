# Writes a C++ file that builds in the intro's self-contained web page for intro-maker, or an
# empty page where this build has none. The file changes only when the page does.
#   cmake -DPAGE=intro.html -DOUTPUT=file.cpp -P embed_page.cmake
set(page "")
if(EXISTS "${PAGE}")
  file(READ "${PAGE}" page)
  string(FIND "${page}" ")page\"" clash)
  if(NOT clash EQUAL -1)
    message(FATAL_ERROR "${PAGE} holds )page\", which ends the C++ string it goes into")
  endif()
endif()
file(WRITE "${OUTPUT}.part" "// Made by the build from the web page (apps/intro-maker/embed_page.cmake).
#include \"apps/intro-maker/intro_page_template.h\"

namespace intro_maker {

namespace {
const char kPage[] = R\"page(${page})page\";
}  // namespace

std::string_view IntroPageTemplate() {
  return {kPage, sizeof kPage - 1};
}

}  // namespace intro_maker
")
file(COPY_FILE "${OUTPUT}.part" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.part")

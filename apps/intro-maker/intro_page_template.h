// The intro's self-contained web page as this build made it (build/web/apps/web/intro.html),
// built into intro-maker; empty where the build has no web page.
#pragma once

#include <string_view>

namespace intro_maker {

std::string_view IntroPageTemplate();

}  // namespace intro_maker

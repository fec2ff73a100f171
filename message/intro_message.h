// The intro's own message, which the scroller shows unless a maker gives it another, and the
// time a round of it takes. Constants alone, for the DOS program as well as the host's tools:
// whatever depends on the text's length takes it from here, so any board name fits.
#pragma once

#include "util/project_identity.h"

namespace message {

inline constexpr char kIntroMessage[] = "........ " INTRO_BOARD_NAME
                                        "  - 555.555.0142"
                                        " - Sys: Night Keeper  * KoBaLT Distro * 2400-28800 *"
                                        " It's all good * Adult Files *."
                                        "                     ";
inline constexpr int kIntroMessageLength = sizeof(kIntroMessage) - 1;

// A character is the font's 8 pixel columns, and the scroller draws a column a pass.
inline constexpr int kColumnsACharacter = 8;
inline constexpr int kPassesACharacter = kColumnsACharacter;
// One round of the scroller over the intro's own text.
inline constexpr int kIntroMessagePasses = kPassesACharacter * kIntroMessageLength;

}  // namespace message

// INTRO.COM with a message of one's own: the linked program, the message after it, packed
// behind the unpacker, as the build packs its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "com_image/intro_colors.h"

namespace com_image {

// What the build links for INTRO.COM, apart.
struct IntroParts {
  std::span<const uint8_t> unpacker;   // com_image/unpack.S, linked at 0100h
  std::span<const uint8_t> program;    // the program image, up to the scroller's text
  std::span<const uint8_t> text_room;  // ScrollText as linked: length byte, text, room
  std::size_t origin;                  // where the program image is linked
};

// The message that `parts` were linked with; empty when their text room does not hold one.
std::string OwnMessage(const IntroParts& parts);

// INTRO.COM scrolling `message`, which MessageError (message/message_rules.h) takes, in
// `colors`: the program image with the colours patched in and ScrollText's length byte and text
// after it (the rest of its room is not part of the file), packed behind the unpacker. A
// message instead when it cannot be made.
std::variant<std::vector<uint8_t>, std::string> IntroCom(const IntroParts& parts,
                                                         std::string_view message,
                                                         const IntroColors& colors = {});

// The parts of this build's own INTRO.COM, built in.
IntroParts BuiltIntroParts();

}  // namespace com_image

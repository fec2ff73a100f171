#include "pc/dos.h"

#include <string>

#include "pc/fault.h"

namespace pc {

void Dos::Serve(Registers& regs) {
  switch (regs.ah()) {
    case 0x35: {
      const uint32_t vector = vectors_.Get(regs.al());
      regs.es = uint16_t(vector >> 16);
      regs.bx = uint16_t(vector);
      break;
    }
    case 0x25:
      vectors_.Set(regs.al(), uint32_t{regs.ds} << 16 | regs.dx);
      break;
    case 0x00:
      ServeProgramEnd(regs);
      break;
    case 0x09:
      WriteString(regs);
      break;
    case 0x4C:
      exit_code_ = regs.al();
      break;
    default:
      throw RunFault("the program called interrupt 21h function " + Hex(regs.ah(), 2) +
                     ", which this PC does not serve");
  }
}

void Dos::WriteString(Registers& regs) {
  constexpr char kEnd = '$';
  std::string text;
  for (uint16_t offset = regs.dx; memory_.at(Linear(regs.ds, offset)) != kEnd; ++offset) {
    text.push_back(char(memory_.at(Linear(regs.ds, offset))));
    if (text.size() == 0x10000)
      throw RunFault(
          "the program wrote a string through DOS (function 09h) with no '$' in its "
          "segment");
  }
  Registers video;
  video.bx = 0x0007;  // page 0; light grey, should a graphics mode draw it
  for (char character : text) {
    video.ax = uint16_t(0x0E00 | uint8_t(character));
    bios_.ServeVideo(video);
  }
  regs.ax = uint16_t((regs.ax & 0xFF00) | kEnd);
}

void Dos::ServeProgramEnd(Registers&) {
  exit_code_ = 0;
}

void Dos::LoadCom(Memory& memory, uint16_t segment, const std::vector<uint8_t>& image) {
  constexpr uint8_t kIntOpcode = 0xCD;
  const uint32_t psp = Linear(segment, 0);
  for (uint32_t i = 0; i < 0x10000; ++i) memory.at(psp + i) = 0;
  memory.at(psp + 0x00) = kIntOpcode;
  memory.at(psp + 0x01) = 0x20;
  memory.SetWord(psp + 0x02, Memory::kFrameSegment);
  memory.at(psp + 0x80) = 0;
  memory.at(psp + 0x81) = '\r';
  for (size_t i = 0; i < image.size(); ++i)
    memory.at(psp + kComImageOffset + uint32_t(i)) = image[i];
  memory.SetWord(psp + kComStackTop, 0);
}

}  // namespace pc

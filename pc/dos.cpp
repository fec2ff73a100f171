#include "pc/dos.h"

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
    case 0x4C:
      exit_code_ = regs.al();
      break;
    default:
      throw RunFault("the program called interrupt 21h function " + Hex(regs.ah(), 2) +
                     ", which this PC does not serve");
  }
}

void Dos::ServeProgramEnd(Registers&) {
  exit_code_ = 0;
}

}  // namespace pc

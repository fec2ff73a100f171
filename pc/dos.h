// MS-DOS, as far as a .COM program of this kind needs it.
//
//   int 20h          end the program with exit code 0 (a near `ret` from a .COM reaches the
//                    `int 20h` at PSP:0000h)
//   int 21h  AH=00h  end the program with exit code 0
//            AH=09h  write the string at DS:DX, up to a '$', to the screen (through the BIOS
//                    teletype, as DOS's console does); AL = '$'
//            AH=35h  get vector AL into ES:BX
//            AH=25h  set vector AL from DS:DX
//            AH=4Ch  end the program with exit code AL
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "pc/bios.h"
#include "pc/interrupt_vectors.h"
#include "pc/memory.h"
#include "pc/registers.h"

namespace pc {

class Dos {
 public:
  Dos(InterruptVectors& vectors, Memory& memory, Bios& bios)
      : vectors_(vectors), memory_(memory), bios_(bios) {}

  // int 21h.
  void Serve(Registers& regs);
  // int 20h.
  void ServeProgramEnd(Registers& regs);

  // Set once the program has ended, through int 20h or int 21h function 00h or 4Ch.
  std::optional<uint8_t> exit_code() const { return exit_code_; }

  // A .COM program, loaded as DOS loads one into `segment`: the program segment prefix at 0
  // (`int 20h` at 0, the first segment past the program's memory at 2, an empty command tail
  // at 80h), the image at kComImageOffset, and on the stack, whose top is kComStackTop, a zero
  // word, so that a near `ret` from the program reaches `int 20h`. The rest is cleared.
  // The program starts at segment:kComImageOffset with DS, ES and SS the segment too, SP
  // kComStackTop and the other registers 0, all 32 bits of each: AL and AH 0 say that
  // neither file control block of the empty command tail names a drive that is not there.
  static constexpr uint16_t kComImageOffset = 0x0100;
  static constexpr uint16_t kComStackTop = 0xFFFE;
  static void LoadCom(Memory& memory, uint16_t segment, const std::vector<uint8_t>& image);

 private:
  void WriteString(Registers& regs);

  InterruptVectors& vectors_;
  Memory& memory_;
  Bios& bios_;
  std::optional<uint8_t> exit_code_;
};

}  // namespace pc

// What a pass of the intro's frame loop is, counted from outside.
//
// The intro polls the keyboard once a frame, so it runs in passes. Pass 0 lasts until its
// first read of the retrace status (3DAh), or its first keyboard poll in a program that never
// waits for the retrace; then each keyboard poll (int 16h function 01h) ends one pass, until
// the program takes a key (function 00h), after which the count stays.
#pragma once

#include <cstdint>

#include "pc/registers.h"

namespace tester {

class PassCounter {
 public:
  enum class Call { kOther, kPoll, kKeyRead };

  // A port read, as a machine observer sees it.
  void PortRead(uint16_t port) {
    if (pass_ == 0 && port == kInputStatusPort) pass_ = 1;
  }
  // A BIOS or DOS call about to be served: kPoll when it is the poll that ends pass(), after
  // which the caller calls EndPass.
  Call ServiceCalled(uint8_t number, const pc::Registers& regs) {
    if (number != kKeyboardService) return Call::kOther;
    if (regs.ah() == kKeyRead) {
      key_taken_ = true;
      return Call::kKeyRead;
    }
    if (regs.ah() != kKeyPoll || key_taken_) return Call::kOther;
    if (pass_ == 0) pass_ = 1;  // a program that never waits for the retrace
    return Call::kPoll;
  }
  void EndPass() { ++pass_; }

  // The pass running now: 0 before the frame loop.
  int pass() const { return pass_; }
  bool key_taken() const { return key_taken_; }

  static constexpr uint16_t kInputStatusPort = 0x3DA;
  static constexpr uint8_t kKeyboardService = 0x16;
  static constexpr uint8_t kKeyPoll = 0x01;
  static constexpr uint8_t kKeyRead = 0x00;

 private:
  int pass_ = 0;
  bool key_taken_ = false;
};

}  // namespace tester

#include "pc/fault.h"

#include "util/hex.h"

namespace pc {

std::string Hex(unsigned value, int digits) {
  return util::Hex(value, digits) + "h";
}

}  // namespace pc

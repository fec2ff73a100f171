// The names a file can have in a ZIP for DOS: what every DOS can create and open as a file.
#pragma once

#include <string_view>

namespace zip {

// An upper-case 8.3 name: 1 to 8 of A-Z, 0-9, _ and -, then, if there is one, a dot and 1 to
// 3 more.
bool IsDosName(std::string_view name);

// A name DOS opens a device for, whatever its extension (CON, PRN, AUX, NUL, CLOCK$, COM1..9,
// LPT1..9): no file so named can be extracted there.
bool IsDosDeviceName(std::string_view name);

}  // namespace zip

// The date and time of a ZIP entry, as MS-DOS keeps them: two 16-bit words, in local time
// with no zone, to two seconds.
#pragma once

#include <cstdint>

namespace zip {

struct DosDateTime {
  uint16_t date;  // bits 15..9 year - 1980, 8..5 month 1..12, 4..0 day 1..31
  uint16_t time;  // bits 15..11 hour, 10..5 minute, 4..0 seconds / 2
};

// The moment `seconds` after 1970-01-01 00:00:00 UTC, read in UTC so that no build's time
// zone shows. Odd seconds round down; moments outside what DOS can hold (1980..2107) become
// its first or last moment.
DosDateTime DosDateTimeOf(int64_t seconds);

}  // namespace zip

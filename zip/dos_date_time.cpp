#include "zip/dos_date_time.h"

#include <ctime>

namespace zip {

namespace {

constexpr int64_t DosFirstSecond = 315532800;  // 1980-01-01 00:00:00 UTC
constexpr DosDateTime DosFirst = {(1 << 5) | 1, 0};
constexpr DosDateTime DosLast = {(127 << 9) | (12 << 5) | 31, (23 << 11) | (59 << 5) | 29};

}  // namespace

DosDateTime DosDateTimeOf(int64_t seconds) {
  if (seconds < DosFirstSecond) return DosFirst;
  const std::time_t moment = static_cast<std::time_t>(seconds);
  std::tm utc{};
  if (gmtime_r(&moment, &utc) == nullptr || utc.tm_year + 1900 > 2107) return DosLast;
  return {static_cast<uint16_t>(((utc.tm_year - 80) << 9) | ((utc.tm_mon + 1) << 5) | utc.tm_mday),
          static_cast<uint16_t>((utc.tm_hour << 11) | (utc.tm_min << 5) | (utc.tm_sec / 2))};
}

}  // namespace zip

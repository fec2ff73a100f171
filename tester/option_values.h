// How the values of a scripted run's options are read, by intro-run (run_options.h) and by
// the web page from its address alone, which carries no option table: the same rules, and the
// same words for the same mistakes. Each gives what is wrong, or an empty string.
#pragma once

#include <string>

#include "tester/scenario.h"
#include "util/option_table.h"

namespace tester {

// The largest number any option takes.
inline constexpr int kLargestOptionNumber = int(util::kLargestIntOption);

// A whole number lowest..highest, written as `digits`, into `out`.
std::string NumberInto(const char* option, const std::string& digits, int& out, int lowest,
                       int highest = kLargestOptionNumber);
// "F:REST", REST not empty (`form` names it for a message): F into `pass` (at least lowest)
// and REST into `rest`.
std::string PassAndRestInto(const char* option, const char* form, const std::string& text,
                            int& pass, int lowest, std::string& rest);
// "F:KEY": KEY enters the BIOS buffer just before the poll of pass F (0: before the start).
std::string ScheduledKeyInto(const char* option, const char* form, const std::string& text,
                             ScheduledKey& key);

}  // namespace tester

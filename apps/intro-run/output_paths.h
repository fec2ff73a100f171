// Which outputs of a run would land in one file, or on the program it runs. Both are option
// errors, found before anything runs: two outputs in one file would leave it corrupt, and an
// output over --com's program would destroy it.
//
// Paths are compared as the file system sees them: a file that exists by its device and inode
// (so another spelling or a link to it is the same file), one that does not yet by the real
// path of its folder and its name, after following any links to it. A character device (such
// as /dev/null or a terminal) may take several outputs, as they corrupt no file; a FIFO takes
// one, and so does `-`, for two outputs would come through it interleaved.
#pragma once

#include <string>

#include "tester/run_options.h"

namespace intro_run {

// An empty string, or what is wrong: "--gif x and --png 5:x name the same file".
std::string OutputClash(const tester::Options& options);

}  // namespace intro_run

// What in the output folder would keep intro-maker's files from landing as files of their own,
// found before any is written, as intro-run finds its outputs' clashes: a name that is no
// plain file (a FIFO would hold the run until a reader came, then take INTRO.COM's bytes even
// when a later file fails; a device would take them too), a link that leads out of the folder
// (in a shared folder, anyone could point intro-maker at a file of its user's elsewhere), and
// two names that are one file through a link (the later would overwrite the earlier).
#pragma once

#include <string>
#include <vector>

namespace intro_maker {

// An empty string, or what is wrong with `paths`, the files to write: "out/INTRO.ZIP is a
// FIFO, not a plain file: ...". A folder in the way is left to the writing, which names it.
std::string OutputNamesProblem(const std::vector<std::string>& paths);

}  // namespace intro_maker

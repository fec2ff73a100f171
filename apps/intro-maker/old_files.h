// What an earlier ad left in the output folder that a new set does not replace: intro-maker
// names them rather than removing them, for it cannot tell its own old files from a sysop's
// (a GIF made or kept by hand, a ZIP of the board's), and a removed file is gone for good.
#pragma once

#include <string>
#include <vector>

namespace intro_maker {

// The line that names the files in `folder` that are not among `made` (the paths just written)
// and look like an ad's: intro.html, intro.gif, intro.mp4, or a ZIP that holds an INTRO.COM and
// a FILE_ID.DIZ (another --zip's); or an empty string when there are none.
std::string NoticeOfFilesLeft(const std::string& folder, const std::vector<std::string>& made);

}  // namespace intro_maker

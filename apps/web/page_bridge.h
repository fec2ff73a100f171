// The C++ side's door to the page (page/page.js): what the running intro tells the page. The
// page calls in (main.cpp) at each animation frame and when the user asks for the intro again;
// nothing here waits.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace web {

// Puts rows `top` to `top + rows - 1` of a picture on the canvas: `rgba` holds width × height
// pixels, four bytes each (red, green, blue, 255), row by row from the top. A canvas of
// another size is made the picture's size and gets all of it.
void ShowPicture(const uint32_t* rgba, int width, int height, int top, int rows);

// A run begins: the page counts it and forgets the last run's state.
void ReportRunStarted();
// The state that the page's `intro` object tells. `exit_code` -1: none (still running, or
// stopped by ?frames); `ended` null while running, else "key", "break", "frames" or "exit"
// (ScenarioResult::ended).
void ReportState(int passes, int video_mode, int exit_code, const char* ended);
// What the teletype wrote, shown with the exit code once the intro has ended.
void ReportEnd(int exit_code, const char* teletype);
// A run that cannot go on, or an address the page cannot follow: one message for the user;
// after a run's fault the intro can be run again.
void ReportError(const char* message, bool can_run_again);

// The page's own message, from its intro-message element (page/page.js); none for the
// intro's own.
std::optional<std::string> PageMessage();
// The name and value pairs of the page's address (?frames=5&key=...), each whole: a value may
// hold any character, a zero byte too.
std::vector<std::pair<std::string, std::string>> AddressParameters();

// The browser's clock, in milliseconds.
double WallMilliseconds();

}  // namespace web

// The maker page's side of the intro's loop (maker_calls.cpp holds the page's calls).
#pragma once

namespace web {

// Puts the message the maker page last asked for into the native intro, for the run that
// starts next; true when there was one, which the page wants to see at once.
bool TakeNewMessage();

}  // namespace web

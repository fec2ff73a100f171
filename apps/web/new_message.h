// A new message for the intro's live run, from the maker page (page/maker.js), which has
// checked it by the maker's rules first.
#pragma once

namespace web {

// Puts the message the maker page last asked for into the native intro, for the run that
// starts next; true when there was one, which the page wants to see at once.
bool TakeNewMessage();

}  // namespace web

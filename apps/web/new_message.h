// A new message or colours for the intro's live run, from the maker page (page/maker.js), which has
// checked it by the maker's rules first.
#pragma once

namespace web {

// Puts the message and the colours the maker page last asked for into the native intro, for
// the run that starts next; true when there were any, which the page wants to see at once.
bool TakeNewMessage();
// Gives the native intro the colours of the page's own board (a page the maker made), when it
// has them.
void UsePageColors();

}  // namespace web

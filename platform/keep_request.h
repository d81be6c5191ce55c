// A request from outside the program to keep its unsaved work now: the page
// that shows it is being hidden or closed, and may be discarded with no
// further word. The machine only passes the request on; the program decides
// what keeping means.
#pragma once

namespace platform {

// Asks for a keep; safe to call from the machine's input handling.
void RequestKeepNow();
// True once for each request made since the last call.
bool TakeKeepNowRequest();

void ResetKeepRequest();

}  // namespace platform

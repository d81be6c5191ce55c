// A request from outside the program to keep its unsaved work now: the page
// that shows it is being hidden or closed, and may be discarded with no
// further word. The machine only passes the request on; the program decides
// what keeping means.
#pragma once

namespace platform {

using KeepNowHandler = void (*)();

// Asks for a keep; safe to call from the machine's input handling.
void RequestKeepNow();
// True once for each request made since the last call.
bool TakeKeepNowRequest();

// With a handler, the machine answers a request at the poll that brought it,
// wherever the program is waiting (a hidden page holds the clock, so a
// program that waits for time to pass would never get there); nullptr
// leaves the requests for TakeKeepNowRequest.
void SetKeepNowHandler(KeepNowHandler handler);

}  // namespace platform

namespace platform::detail {

// No request and no handler at program start.
struct KeepRequestState {
  bool requested = false;
  KeepNowHandler handler = nullptr;
};

constinit inline KeepRequestState keepRequestState{};

// Takes a request and calls the handler, when there are both; true when it
// did.
bool AnswerKeepNowRequest();

}  // namespace platform::detail

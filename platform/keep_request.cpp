/*
 * A request is a lone flag, so several made before it is taken run the handler once.
 */
#include "platform/keep_request.h"

namespace platform {

namespace {

bool requested = false;
KeepNowHandler keepNowHandler = nullptr;

}  // namespace

void RequestKeepNow() { requested = true; }

bool TakeKeepNowRequest() {
  const bool was = requested;
  requested = false;
  return was;
}

void SetKeepNowHandler(KeepNowHandler handler) { keepNowHandler = handler; }

void ResetKeepRequest() {
  requested = false;
  keepNowHandler = nullptr;
}

namespace detail {

void AnswerKeepNowRequest() {
  // The handler is tested first, so without one the request stays pending; it clears before the
  // call, so one made during it survives.
  if (keepNowHandler != nullptr && TakeKeepNowRequest()) keepNowHandler();
}

}  // namespace detail

}  // namespace platform

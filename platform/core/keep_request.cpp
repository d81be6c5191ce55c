/*
 * Keeps one pending flag and one handler in shared state: requests made before a take merge into
 * one, and without a handler the flag stays set for TakeKeepNowRequest.
 */
#include "platform/core/keep_request.h"

namespace platform {

using detail::keepRequestState;

void RequestKeepNow() { keepRequestState.requested = true; }

bool TakeKeepNowRequest() {
  const bool was = keepRequestState.requested;
  keepRequestState.requested = false;
  return was;
}

void SetKeepNowHandler(KeepNowHandler handler) { keepRequestState.handler = handler; }

namespace detail {

bool AnswerKeepNowRequest() {
  if (keepRequestState.handler == nullptr || !TakeKeepNowRequest()) return false;
  keepRequestState.handler();
  return true;
}

}  // namespace detail

}  // namespace platform

#include "platform/keep_request.h"

namespace platform {

namespace {

bool requested = false;

}  // namespace

void RequestKeepNow() { requested = true; }

bool TakeKeepNowRequest() {
  const bool was = requested;
  requested = false;
  return was;
}

void ResetKeepRequest() { requested = false; }

}  // namespace platform

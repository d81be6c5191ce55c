/*
 * Reads the tick count inside a poll, handing EndPoll the flag that BeginPoll returned.
 */
#include "platform/pc/timer.h"

#include "platform/device_calls.h"
#include "platform/machine_clock.h"

namespace platform {

uint16_t BiosTickCount() {
  const bool fresh = detail::BeginPoll();
  const uint16_t ticks = detail::ClockTicks();
  detail::EndPoll(fresh);
  return ticks;
}

}  // namespace platform

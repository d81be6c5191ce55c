/*
 * Reads the tick count between BeginPoll and EndPoll, which must get BeginPoll's result back.
 */
#include "platform/timer.h"

#include "platform/machine_clock.h"
#include "platform/machine_loop.h"

namespace platform {

uint16_t BiosTickCount() {
  const bool fresh = detail::BeginPoll();
  const uint16_t ticks = detail::ClockTicks();
  detail::EndPoll(fresh);
  return ticks;
}

}  // namespace platform

/*
 * Reads ticks from the machine clock; BiosTickCount brackets its read as a poll and hands
 * BeginPoll's result to EndPoll, the others ask directly.
 */
#include "platform/pc/timer.h"

#include "platform/core/device_calls.h"
#include "platform/core/machine_clock.h"

namespace platform {

uint16_t BiosTickCount() {
  const bool fresh = detail::BeginPoll();
  const uint16_t ticks = detail::ClockTicks();
  detail::EndPoll(fresh);
  return ticks;
}

uint16_t TickCountAtRetrace(uint32_t retrace) { return detail::ClockTicksAtRetrace(retrace); }

uint32_t RetraceReachingTick(uint16_t tick) { return detail::ClockRetraceReachingTicks(tick); }

}  // namespace platform

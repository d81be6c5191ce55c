// The page makes no recordings: giflib, which writes them on the desktop,
// is not part of the web build. A recording asked for in the page is cut at
// once with a line that says so, and the program goes on as after any cut
// recording.
#include "platform/gif_recording.h"

#include <unistd.h>

namespace platform::detail {

uint64_t RetraceHundredths(uint64_t retraces) { return (retraces * 20 + 7) / 14; }

GifRecording::GifRecording(int descriptor, const uint32_t*) : descriptor_(descriptor) {
  CloseDescriptor();
  cut_ = true;
  problem_ = "the page makes no recordings";
}

GifRecording::~GifRecording() { CloseDescriptor(); }

bool GifRecording::AddFrame(const uint32_t*, uint32_t) { return false; }

bool GifRecording::Finish(uint32_t) { return false; }

void GifRecording::CloseDescriptor() {
  if (descriptor_ >= 0) ::close(descriptor_);
  descriptor_ = -1;
}

}  // namespace platform::detail

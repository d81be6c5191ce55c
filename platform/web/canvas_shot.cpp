// Shots in a browser: the browser's own PNG encoder, through a canvas,
// instead of libpng.
#include <vector>

#include "platform/recording/frame_files.h"
#include "platform/recording/frame_output.h"
#include "platform/web/page_bridge.h"
#include "platform/web/rgba_pixels.h"

namespace platform {

bool WriteFrameShot(const std::string& path) {
  std::vector<uint32_t> pixels(kFrameSize);
  detail::ComposeVisibleFrame(pixels.data());
  std::vector<uint8_t> rgba(kFrameSize * 4);
  detail::ToRgba(pixels.data(), rgba.data());
  return qrb_page_write_png(path.c_str(), rgba.data()) != 0;
}

}  // namespace platform

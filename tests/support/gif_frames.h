// Reading an animated GIF back for tests with giflib's decoder, and showing
// its frames one after the other as a GIF viewer does: each image drawn
// over what the frames before it left, through its own colour table or the
// global one.
#pragma once

#include <gif_lib.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace gif_frames {

inline constexpr uint16_t kWidth = 320;
inline constexpr uint16_t kHeight = 200;
// What a pixel whose index lies beyond its colour table shows: no colour a
// frame of 0xFFRRGGBB can have.
inline constexpr uint32_t kNoColour = 0;

struct Frame {
  std::vector<uint32_t> pixels;  // the whole picture shown, 0xFFRRGGBB
  uint32_t delay = 0;            // hundredths of a second
  int disposal = 0;
  uint16_t left = 0;
  uint16_t top = 0;
  uint16_t width = 0;
  uint16_t height = 0;
  bool localColours = false;
};

class GifMovie {
 public:
  explicit GifMovie(const std::filesystem::path& path) {
    int error = 0;
    gif_ = DGifOpenFileName(path.c_str(), &error);
    if (gif_ == nullptr) {
      problem_ = Describe(error);
      return;
    }
    if (DGifSlurp(gif_) != GIF_OK) problem_ = Describe(gif_->Error);
  }
  ~GifMovie() {
    int ignored = 0;
    if (gif_ != nullptr) DGifCloseFile(gif_, &ignored);
  }
  GifMovie(const GifMovie&) = delete;
  GifMovie& operator=(const GifMovie&) = delete;

  // Empty when the whole file decoded.
  const std::string& Problem() const { return problem_; }
  int FrameCount() const { return gif_ == nullptr ? 0 : gif_->ImageCount; }
  int Width() const { return gif_->SWidth; }
  int Height() const { return gif_->SHeight; }
  int GlobalColourCount() const {
    return gif_->SColorMap == nullptr ? 0 : gif_->SColorMap->ColorCount;
  }

  // True when a NETSCAPE2.0 block before the first image asks for endless
  // looping (a count of 0). giflib keeps the blocks before an image with it.
  bool LoopsForever() const {
    if (gif_->ImageCount == 0) return false;
    const ExtensionBlock* blocks = gif_->SavedImages[0].ExtensionBlocks;
    for (int i = 0; i + 1 < gif_->SavedImages[0].ExtensionBlockCount; ++i) {
      if (blocks[i].Function == APPLICATION_EXT_FUNC_CODE && blocks[i].ByteCount == 11 &&
          std::memcmp(blocks[i].Bytes, "NETSCAPE2.0", 11) == 0 && blocks[i + 1].ByteCount == 3) {
        const GifByteType* loop = blocks[i + 1].Bytes;
        return loop[0] == 1 && loop[1] == 0 && loop[2] == 0;
      }
    }
    return false;
  }

  // Calls back with every frame in order, composed over the ones before.
  void Compose(const std::function<void(const Frame&)>& shown) const {
    Frame frame;
    frame.pixels.assign(uint32_t{kWidth} * kHeight, 0xFF000000u);
    for (int n = 0; n < gif_->ImageCount; ++n) {
      const SavedImage& image = gif_->SavedImages[n];
      GraphicsControlBlock control{DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR};
      DGifSavedExtensionToGCB(gif_, n, &control);
      const ColorMapObject* colours =
          image.ImageDesc.ColorMap != nullptr ? image.ImageDesc.ColorMap : gif_->SColorMap;
      frame.delay = static_cast<uint32_t>(control.DelayTime);
      frame.disposal = control.DisposalMode;
      frame.left = static_cast<uint16_t>(image.ImageDesc.Left);
      frame.top = static_cast<uint16_t>(image.ImageDesc.Top);
      frame.width = static_cast<uint16_t>(image.ImageDesc.Width);
      frame.height = static_cast<uint16_t>(image.ImageDesc.Height);
      frame.localColours = image.ImageDesc.ColorMap != nullptr;
      for (int y = 0; y < frame.height; ++y) {
        for (int x = 0; x < frame.width; ++x) {
          const GifByteType index = image.RasterBits[y * frame.width + x];
          if (index == control.TransparentColor) continue;
          uint32_t& pixel = frame.pixels[(frame.top + y) * kWidth + frame.left + x];
          if (index >= colours->ColorCount) {
            pixel = kNoColour;
            continue;
          }
          const GifColorType c = colours->Colors[index];
          pixel = 0xFF000000u | uint32_t{c.Red} << 16 | uint32_t{c.Green} << 8 | c.Blue;
        }
      }
      shown(frame);
    }
  }

 private:
  static std::string Describe(int error) {
    const char* text = GifErrorString(error);
    return text != nullptr ? text : "giflib error " + std::to_string(error);
  }

  GifFileType* gif_ = nullptr;
  std::string problem_;
};

}  // namespace gif_frames

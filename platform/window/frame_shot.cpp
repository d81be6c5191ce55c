/*
 * Composes the visible frame, packs it into RGB rows without alpha and has libpng encode them into
 * the file WriteNewOutput hands over. The vectors belong to EncodeShot, outside the function that
 * calls setjmp, so a libpng error jumps over no destructor.
 */
#include <png.h>

#include <cstdio>
#include <vector>

#include "platform/recording/frame_files.h"
#include "platform/recording/frame_output.h"

namespace platform {

namespace {

constexpr uint32_t kRgbRowBytes = kFrameWidth * 3;

// Only plain values live here: libpng leaves through longjmp on an error.
bool EncodePng(std::FILE* file, png_bytep* rows) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  // A libpng error further down comes back here with setjmp returning nonzero, and the structs are
  // freed in one place. info may be null, which png_destroy_write_struct accepts.
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
  png_set_compression_level(png, 9);
  png_set_IHDR(png, info, kFrameWidth, kFrameHeight, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_rows(png, info, rows);
  png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

namespace detail {

bool EncodeShot(std::FILE* file, const uint32_t* pixels) {
  std::vector<png_byte> rgb(kFrameSize * 3);
  for (uint32_t i = 0; i < kFrameSize; ++i) {
    rgb[i * 3] = static_cast<png_byte>(pixels[i] >> 16);
    rgb[i * 3 + 1] = static_cast<png_byte>(pixels[i] >> 8);
    rgb[i * 3 + 2] = static_cast<png_byte>(pixels[i]);
  }
  std::vector<png_bytep> rows(kFrameHeight);
  // The pointers lead into rgb, row 1 at byte 960, so rgb must not be resized before EncodePng
  // returns.
  for (uint32_t y = 0; y < kFrameHeight; ++y) rows[y] = rgb.data() + y * kRgbRowBytes;
  return EncodePng(file, rows.data());
}

}  // namespace detail

bool WriteFrameShot(const std::string& path) {
  std::vector<uint32_t> pixels(kFrameSize);
  detail::ComposeVisibleFrame(pixels.data());
  return detail::WriteNewOutput(
      path, [&](std::FILE* file) { return detail::EncodeShot(file, pixels.data()); });
}

}  // namespace platform

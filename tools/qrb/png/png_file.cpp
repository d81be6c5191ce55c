#include "tools/qrb/png/png_file.h"

#include <png.h>
#include <sys/stat.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include "tools/qrb/png/png_chunks.h"

namespace qrb {

namespace {

// Plain data only from here to the wrappers: a long jump out of libpng
// skips destructors, so nothing here may have one.

struct PngErrorText {
  char text[160];
};

void OnPngError(png_structp png, png_const_charp message) {
  auto* error = static_cast<PngErrorText*>(png_get_error_ptr(png));
  std::snprintf(error->text, sizeof error->text, "%s", message);
  png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

// No chunk may ask for more memory than this, so a header claiming 2 GB is
// refused before anything is allocated; a picture's chunks are far smaller.
constexpr png_alloc_size_t kLargestChunk = 4 * 1024 * 1024;
// Sides beyond every size the tool reads are refused by libpng itself; the
// callers' own, smaller limits then say what was wrong.
constexpr png_uint_32 kLargestSide = 65535;
// Ancillary chunks kept at most: none is read (below), so this only bounds.
constexpr png_uint_32 kMostChunksKept = 64;

struct PngHeader {
  png_uint_32 width;
  png_uint_32 height;
  int bitDepth;
  int colourType;
  png_size_t rowBytes;
};

// Reads everything up to the pixel data and asks libpng for one byte per
// index, or eight-bit red, green and blue.
bool ReadPngHeader(png_structp png, png_infop info, std::FILE* file, PngHeader* header) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_init_io(png, file);
  png_set_benign_errors(png, 1);
  png_set_chunk_malloc_max(png, kLargestChunk);
  png_set_user_limits(png, kLargestSide, kLargestSide);
  png_set_chunk_cache_max(png, kMostChunksKept);
  // Only the header, the palette, transparency and the pixels matter here.
  // Every other chunk is skipped unread: libpng would buffer a text or a
  // palette-suggestion chunk whole, whatever length its header claims.
  png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
  png_read_info(png, info);
  int interlace = 0;
  png_get_IHDR(png, info, &header->width, &header->height, &header->bitDepth,
               &header->colourType, &interlace, nullptr, nullptr);
  return true;
}

bool SetUpPngTransforms(png_structp png, png_infop info, PngHeader* header) {
  if (setjmp(png_jmpbuf(png))) return false;
  if (header->colourType == PNG_COLOR_TYPE_PALETTE) {
    png_set_packing(png);
  } else {
    if (header->bitDepth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (header->bitDepth == 16) png_set_scale_16(png);
    if ((header->colourType & PNG_COLOR_MASK_ALPHA) != 0) png_set_strip_alpha(png);
    if ((header->colourType & PNG_COLOR_MASK_COLOR) == 0) png_set_gray_to_rgb(png);
  }
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  header->rowBytes = png_get_rowbytes(png, info);
  return true;
}

bool ReadPngRows(png_structp png, png_bytepp rows) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_image(png, rows);
  png_read_end(png, nullptr);
  return true;
}

struct PngLayout {
  png_uint_32 width;
  png_uint_32 height;
  int bitDepth;
  int colourType;
  const png_color* palette;
  int paletteSize;
};

bool WritePngRows(png_structp png, png_infop info, std::FILE* file, const PngLayout* layout,
                  png_bytepp rows) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_init_io(png, file);
  png_set_IHDR(png, info, layout->width, layout->height, layout->bitDepth, layout->colourType,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (layout->palette != nullptr) png_set_PLTE(png, info, layout->palette, layout->paletteSize);
  png_write_info(png, info);
  if (layout->bitDepth < 8) png_set_packing(png);
  png_write_image(png, rows);
  png_write_end(png, nullptr);
  return true;
}

// From here on C++ again: the wrappers own the file, the buffers and the
// libpng structures, and call into the functions above.

// libpng's structures for one reading or one writing, freed when it ends;
// the error handlers keep libpng's last message.
template <bool kWriting>
class PngSession {
 public:
  PngSession() {
    png_ = kWriting ? png_create_write_struct(PNG_LIBPNG_VER_STRING, &error_, OnPngError,
                                              OnPngWarning)
                    : png_create_read_struct(PNG_LIBPNG_VER_STRING, &error_, OnPngError,
                                             OnPngWarning);
    if (png_ != nullptr) info_ = png_create_info_struct(png_);
  }
  ~PngSession() {
    png_infopp info = info_ != nullptr ? &info_ : nullptr;
    if constexpr (kWriting) {
      png_destroy_write_struct(&png_, info);
    } else {
      png_destroy_read_struct(&png_, info, nullptr);
    }
  }
  PngSession(const PngSession&) = delete;
  PngSession& operator=(const PngSession&) = delete;

  bool ready() const { return info_ != nullptr; }
  png_structp png() { return png_; }
  png_infop info() { return info_; }
  std::string error() const { return error_.text; }

 private:
  PngErrorText error_{};
  png_structp png_ = nullptr;
  png_infop info_ = nullptr;
};

using ReadSession = PngSession<false>;
using WriteSession = PngSession<true>;

class OpenFile {
 public:
  OpenFile(const std::string& path, const char* mode) : file_(std::fopen(path.c_str(), mode)) {}
  ~OpenFile() {
    if (file_ != nullptr) std::fclose(file_);
  }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;

  std::FILE* get() { return file_; }

 private:
  std::FILE* file_;
};

std::vector<png_bytep> RowPointers(uint8_t* pixels, uint32_t height, size_t rowBytes) {
  std::vector<png_bytep> rows(height);
  for (uint32_t y = 0; y < height; ++y) rows[y] = pixels + size_t{y} * rowBytes;
  return rows;
}

std::string WritePng(const std::string& path, const PngLayout& layout, const uint8_t* pixels,
                     size_t rowBytes, const OutputRules& rules) {
  WriteSession session;
  if (!session.ready()) return "libpng could not start";
  std::vector<png_bytep> rows =
      RowPointers(const_cast<uint8_t*>(pixels), layout.height, rowBytes);
  return WriteOutputFile(path, rules, [&](std::FILE* file) -> std::string {
    errno = 0;
    if (WritePngRows(session.png(), session.info(), file, &layout, rows.data())) return "";
    // A failed write of the file itself says why; anything else is libpng's.
    int error = errno;
    return std::ferror(file) != 0 && error != 0 ? std::strerror(error) : session.error();
  });
}

}  // namespace

std::string ReadPng(const std::string& path, uint32_t maxWidth, uint32_t maxHeight,
                    PngImage& image) {
  ReadSession session;
  if (!session.ready()) return "libpng could not start";
  OpenFile file(path, "rb");
  if (file.get() == nullptr) return std::strerror(errno);
  struct stat status {};
  if (fstat(fileno(file.get()), &status) != 0) return std::strerror(errno);
  if (S_ISDIR(status.st_mode)) return "it is a folder, not a PNG file";
  if (!S_ISREG(status.st_mode)) return "it is not a regular file";
  if (std::string problem = CheckPngChunkLengths(file.get()); !problem.empty()) {
    return "not a readable PNG: " + problem;
  }

  PngHeader header{};
  if (!ReadPngHeader(session.png(), session.info(), file.get(), &header)) {
    return "not a readable PNG: " + session.error();
  }
  if (header.width > maxWidth || header.height > maxHeight) {
    return "the PNG is " + std::to_string(header.width) + " x " + std::to_string(header.height) +
           ", larger than " + std::to_string(maxWidth) + " x " + std::to_string(maxHeight);
  }
  if (!SetUpPngTransforms(session.png(), session.info(), &header)) {
    return "not a readable PNG: " + session.error();
  }
  image.width = header.width;
  image.height = header.height;
  image.indexed = header.colourType == PNG_COLOR_TYPE_PALETTE;
  size_t channels = image.indexed ? 1 : 3;
  if (header.rowBytes != size_t{header.width} * channels) return "unexpected PNG row layout";

  image.samples.assign(header.rowBytes * header.height, 0);
  std::vector<png_bytep> rows = RowPointers(image.samples.data(), header.height, header.rowBytes);
  if (!ReadPngRows(session.png(), rows.data())) return "not a readable PNG: " + session.error();

  image.palette.clear();
  png_colorp palette = nullptr;
  int paletteSize = 0;
  if (image.indexed &&
      png_get_PLTE(session.png(), session.info(), &palette, &paletteSize) == PNG_INFO_PLTE) {
    for (int i = 0; i < paletteSize; ++i) {
      image.palette.push_back({palette[i].red, palette[i].green, palette[i].blue});
    }
  }
  return "";
}

std::string WriteIndexedPng(const std::string& path, uint32_t width, uint32_t height,
                            std::span<const uint8_t> indices, std::span<const Rgb8> palette,
                            const OutputRules& rules) {
  std::vector<png_color> entries;
  for (const Rgb8& colour : palette) entries.push_back({colour.red, colour.green, colour.blue});
  PngLayout layout{width,          height, palette.size() <= 16 ? 4 : 8, PNG_COLOR_TYPE_PALETTE,
                   entries.data(), static_cast<int>(entries.size())};
  if (indices.size() != size_t{width} * height) return "wrong number of pixels";
  return WritePng(path, layout, indices.data(), width, rules);
}

std::string WriteRgbPng(const std::string& path, uint32_t width, uint32_t height,
                        std::span<const uint8_t> rgb, const OutputRules& rules) {
  PngLayout layout{width, height, 8, PNG_COLOR_TYPE_RGB, nullptr, 0};
  if (rgb.size() != size_t{width} * height * 3) return "wrong number of pixels";
  return WritePng(path, layout, rgb.data(), size_t{width} * 3, rules);
}

}  // namespace qrb

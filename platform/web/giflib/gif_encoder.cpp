// A GIF writer behind giflib's names (gif_lib.h beside it): the file's
// blocks as the GIF89a format lays them out, and each image's pixels
// LZW-coded with codes of up to 12 bits.
#include <array>
#include <vector>

#include "gif_lib.h"

// What the calls hand on to each other: the screen description leaves globalBits, an image
// description sets expected and empties pixels, and EGifPutLine gathers pixels until their number
// reaches expected.
struct GifEncoderState {
  OutputFunc write;
  // Stays 0 without a global colour table; an image without a table of its own is then refused.
  int globalBits = 0;
  uint32_t expected = 0;  // pixels the image described last still needs
  std::vector<GifPixelType> pixels;
  bool gif89 = false;
};

namespace {

constexpr int kLongestCode = 12;
constexpr int kCodeCount = 1 << kLongestCode;
constexpr GifByteType kExtensionIntroducer = 0x21;
constexpr GifByteType kImageSeparator = 0x2C;
constexpr GifByteType kTrailer = 0x3B;

// The callback must take the whole block in one call: a short count is a failure, noted in
// gif->Error.
int Put(GifFileType* gif, const std::vector<GifByteType>& bytes) {
  const int length = static_cast<int>(bytes.size());
  if (gif->Private->write(gif, bytes.data(), length) != length) {
    gif->Error = E_GIF_ERR_WRITE_FAILED;
    return GIF_ERROR;
  }
  return GIF_OK;
}

// Low byte first, as GIF stores its words: 320 is 0x0140 and goes out as 0x40, 0x01.
void PutWord(std::vector<GifByteType>& bytes, int value) {
  bytes.push_back(static_cast<GifByteType>(value));
  bytes.push_back(static_cast<GifByteType>(value >> 8));
}

void PutColours(std::vector<GifByteType>& bytes, const ColorMapObject& map) {
  for (int i = 0; i < map.ColorCount; ++i) {
    bytes.push_back(map.Colors[i].Red);
    bytes.push_back(map.Colors[i].Green);
    bytes.push_back(map.Colors[i].Blue);
  }
}

// Codes packed low bit first into sub-blocks of up to 255 bytes.
class CodeWriter {
 public:
  explicit CodeWriter(std::vector<GifByteType>& out) : out_(out) {}

  void Put(int code, int bits) {
    // The code goes above the bits still waiting. At most 7 wait and a code has up to 12, so 19 of
    // the 32 bits are enough. Code 256 in 9 bits sends 0x00 and leaves a 1; code 5 in 9 bits then
    // makes 0x0B, with two zero bits left over.
    buffer_ |= static_cast<uint32_t>(code) << filled_;
    filled_ += bits;
    while (filled_ >= 8) {
      Byte(static_cast<GifByteType>(buffer_));
      buffer_ >>= 8;
      filled_ -= 8;
    }
  }

  // The last bits, the last block and the empty block that ends them.
  void Finish() {
    if (filled_ > 0) Byte(static_cast<GifByteType>(buffer_));
    FlushBlock();
    out_.push_back(0);
  }

 private:
  void Byte(GifByteType byte) {
    block_[length_++] = byte;
    if (length_ == 255) FlushBlock();
  }
  void FlushBlock() {
    // A block of length 0 would end the image data, so nothing is written when the last block was
    // just flushed full.
    if (length_ == 0) return;
    out_.push_back(static_cast<GifByteType>(length_));
    out_.insert(out_.end(), block_.begin(), block_.begin() + length_);
    length_ = 0;
  }

  // Borrowed: the vector must outlive the writer.
  std::vector<GifByteType>& out_;
  std::array<GifByteType, 255> block_{};
  int length_ = 0;
  uint32_t buffer_ = 0;
  int filled_ = 0;
};

// The image's pixels as LZW codes: a clear code first, a new table each
// time the 12-bit codes run out, the end code last.
void EncodePixels(std::vector<GifByteType>& out, const std::vector<GifPixelType>& pixels,
                  int minimumBits) {
  // With minimumBits 8, clear is 256, end is 257, the first new string becomes 258 and codes start
  // 9 bits wide.
  const int clear = 1 << minimumBits;
  const int end = clear + 1;
  // next[code * 256 + pixel]: the code of that string and the pixel, 0 for none.
  std::vector<uint16_t> next(static_cast<size_t>(kCodeCount) * 256, 0);
  out.push_back(static_cast<GifByteType>(minimumBits));
  CodeWriter codes(out);
  int bits = minimumBits + 1;
  int lastCode = end;
  codes.Put(clear, bits);
  int current = -1;
  for (const GifPixelType pixel : pixels) {
    // current is the code of the longest string matched so far. A single pixel is its own code, so
    // the first one only starts a string.
    if (current < 0) {
      current = pixel;
      continue;
    }
    uint16_t& follower = next[static_cast<size_t>(current) * 256 + pixel];
    // 0 can stand for none because new strings are numbered from end + 1. Pixels 1, 1, 1 with
    // minimumBits 2 give the codes 4, 1, 6, 5: sending the first 1 makes the string 1, 1 number 6,
    // which the next two pixels match.
    if (follower != 0) {
      current = follower;
      continue;
    }
    codes.Put(current, bits);
    follower = static_cast<uint16_t>(++lastCode);
    // The width grows once the new number no longer fits: 512 takes it from 9 to 10 bits. A
    // decoder adds each string one code later, so it has just filled 511 and widens at the same
    // point.
    if (lastCode >= (1 << bits)) ++bits;
    // At 4095 the width is still 12. Clearing here, with the clear code sent at that width, keeps
    // a 4096th entry from asking for 13 bits.
    if (lastCode == kCodeCount - 1) {
      codes.Put(clear, bits);
      // The decoder forgets its strings at a clear code, so a number left in the table would mean
      // nothing to it.
      std::fill(next.begin(), next.end(), 0);
      bits = minimumBits + 1;
      lastCode = end;
    }
    // The pixel that ended the match starts the next string, so none is lost.
    current = pixel;
  }
  if (current >= 0) codes.Put(current, bits);
  codes.Put(end, bits);
  codes.Finish();
}

}  // namespace

// Writes nothing yet. The caller holds the handle until EGifCloseFile frees it, and writeFunc can
// find userData in it.
GifFileType* EGifOpen(void* userData, OutputFunc writeFunc, int* error) {
  auto* gif = new GifFileType{};
  gif->UserData = userData;
  gif->Private = new GifEncoderState{};
  gif->Private->write = writeFunc;
  if (error != nullptr) *error = 0;
  return gif;
}

// Must come before EGifPutScreenDesc, which writes the version into the file.
void EGifSetGifVersion(GifFileType* gif, bool gif89) { gif->Private->gif89 = gif89; }

int EGifPutScreenDesc(GifFileType* gif, int width, int height, int colorResolution,
                      int backgroundColour, const ColorMapObject* colorMap) {
  const char* version = gif->Private->gif89 ? "GIF89a" : "GIF87a";
  std::vector<GifByteType> bytes(version, version + 6);
  PutWord(bytes, width);
  PutWord(bytes, height);
  // Depths are stored less one, in three bits each: a resolution of 8 with a 256-colour table
  // gives 0x70, 0x80 for the table and 7, together 0xF7.
  GifByteType packed = static_cast<GifByteType>(((colorResolution - 1) & 7) << 4);
  if (colorMap != nullptr) {
    packed = static_cast<GifByteType>(packed | 0x80 | ((colorMap->BitsPerPixel - 1) & 7));
    gif->Private->globalBits = colorMap->BitsPerPixel;
  }
  bytes.push_back(packed);
  bytes.push_back(static_cast<GifByteType>(backgroundColour));
  bytes.push_back(0);
  if (colorMap != nullptr) PutColours(bytes, *colorMap);
  return Put(gif, bytes);
}

int EGifPutImageDesc(GifFileType* gif, int left, int top, int width, int height, bool interlace,
                     const ColorMapObject* colorMap) {
  // Frees the table of the image before; on the first image it is null, which GifFreeMapObject
  // lets pass.
  GifFreeMapObject(gif->Image.ColorMap);
  gif->Image = GifImageDesc{left, top, width, height, interlace, nullptr};
  if (colorMap != nullptr) {
    // A copy, because EGifPutLine needs its depth later, when the caller may have freed the
    // original.
    gif->Image.ColorMap = GifMakeMapObject(colorMap->ColorCount, colorMap->Colors);
    if (gif->Image.ColorMap == nullptr) {
      gif->Error = E_GIF_ERR_NOT_ENOUGH_MEM;
      return GIF_ERROR;
    }
  } else if (gif->Private->globalBits == 0) {
    gif->Error = E_GIF_ERR_NO_COLOR_MAP;
    return GIF_ERROR;
  }
  std::vector<GifByteType> bytes{kImageSeparator};
  PutWord(bytes, left);
  PutWord(bytes, top);
  PutWord(bytes, width);
  PutWord(bytes, height);
  // Only the flag is set: rows are coded in the order they are handed over, so an interlaced image
  // must come already in interlaced order.
  GifByteType packed = interlace ? 0x40 : 0;
  if (colorMap != nullptr) packed = static_cast<GifByteType>(packed | 0x80 | ((colorMap->BitsPerPixel - 1) & 7));
  bytes.push_back(packed);
  if (colorMap != nullptr) PutColours(bytes, *colorMap);
  gif->Private->expected = static_cast<uint32_t>(width) * static_cast<uint32_t>(height);
  gif->Private->pixels.clear();
  return Put(gif, bytes);
}

// The image's pixels may come in several calls; the image is coded once
// the last of them is there.
int EGifPutLine(GifFileType* gif, GifPixelType* line, int length) {
  GifEncoderState& state = *gif->Private;
  // pixels never outgrows expected, so the subtraction cannot wrap. A line that is too long is
  // refused whole and adds nothing.
  if (length < 0 || static_cast<uint32_t>(length) > state.expected - state.pixels.size()) {
    gif->Error = E_GIF_ERR_DATA_TOO_BIG;
    return GIF_ERROR;
  }
  state.pixels.insert(state.pixels.end(), line, line + length);
  if (state.pixels.size() < state.expected) return GIF_OK;
  const int bits = gif->Image.ColorMap != nullptr ? gif->Image.ColorMap->BitsPerPixel : state.globalBits;
  std::vector<GifByteType> bytes;
  // GIF's smallest code size is 2, even for a table of two colours.
  EncodePixels(bytes, state.pixels, bits < 2 ? 2 : bits);
  state.pixels.clear();
  // With nothing expected, further pixels are refused until the next image description.
  state.expected = 0;
  return Put(gif, bytes);
}

// Writes a whole extension with a single data block, so length must fit in one byte.
int EGifPutExtension(GifFileType* gif, int code, int length, const void* extension) {
  const auto* data = static_cast<const GifByteType*>(extension);
  std::vector<GifByteType> bytes{kExtensionIntroducer, static_cast<GifByteType>(code),
                                 static_cast<GifByteType>(length)};
  bytes.insert(bytes.end(), data, data + length);
  bytes.push_back(0);
  return Put(gif, bytes);
}

// An extension of several blocks is written as this leader, then its blocks, then the trailer,
// whose zero length ends it.
int EGifPutExtensionLeader(GifFileType* gif, int code) {
  return Put(gif, {kExtensionIntroducer, static_cast<GifByteType>(code)});
}

int EGifPutExtensionBlock(GifFileType* gif, int length, const void* extension) {
  const auto* data = static_cast<const GifByteType*>(extension);
  std::vector<GifByteType> bytes{static_cast<GifByteType>(length)};
  bytes.insert(bytes.end(), data, data + length);
  return Put(gif, bytes);
}

int EGifPutExtensionTrailer(GifFileType* gif) { return Put(gif, {0}); }

// Fills four bytes. Disposal 1, no user input, delay 7 and transparent colour 3 give 5, 7, 0, 3.
size_t EGifGCBToExtension(const GraphicsControlBlock* block, GifByteType* extension) {
  extension[0] = static_cast<GifByteType>(((block->DisposalMode & 7) << 2) |
                                          (block->UserInputFlag ? 0x02 : 0) |
                                          (block->TransparentColor != NO_TRANSPARENT_COLOR ? 0x01 : 0));
  extension[1] = static_cast<GifByteType>(block->DelayTime);
  extension[2] = static_cast<GifByteType>(block->DelayTime >> 8);
  // NO_TRANSPARENT_COLOR becomes 255 here, which readers ignore because the flag bit in the first
  // byte is clear.
  extension[3] = static_cast<GifByteType>(block->TransparentColor);
  return 4;
}

// Frees the handle even when the trailer cannot be written, so the error is copied out before the
// deletes.
int EGifCloseFile(GifFileType* gif, int* error) {
  if (gif == nullptr) return GIF_ERROR;
  const int written = Put(gif, {kTrailer});
  if (error != nullptr) *error = written == GIF_OK ? 0 : gif->Error;
  GifFreeMapObject(gif->Image.ColorMap);
  delete gif->Private;
  delete gif;
  return written;
}

ColorMapObject* GifMakeMapObject(int colorCount, const GifColorType* colorMap) {
  int bits = 1;
  while ((1 << bits) < colorCount) ++bits;
  // A table holds a power of two from 2 to 256 colours: 16 gives 4 bits, while 5 stops at 3 bits
  // and is refused, as 8 is not 5.
  if (colorCount < 1 || colorCount > 256 || (1 << bits) != colorCount) return nullptr;
  auto* map = new ColorMapObject{colorCount, bits, false, new GifColorType[colorCount]{}};
  // Without colours given, the table stays all zero, which is black.
  if (colorMap != nullptr) std::copy(colorMap, colorMap + colorCount, map->Colors);
  return map;
}

void GifFreeMapObject(ColorMapObject* object) {
  if (object == nullptr) return;
  delete[] object->Colors;
  delete object;
}

// Gives null for a code it does not list, 0 included, so callers must check before printing.
const char* GifErrorString(int error) {
  switch (error) {
    case E_GIF_ERR_WRITE_FAILED: return "Failed to write to given file";
    case E_GIF_ERR_NO_COLOR_MAP: return "Neither global nor local color map";
    case E_GIF_ERR_DATA_TOO_BIG: return "Number of pixels bigger than width * height";
    case E_GIF_ERR_NOT_ENOUGH_MEM: return "Failed to allocate required memory";
    case D_GIF_ERR_NOT_ENOUGH_MEM: return "Failed to allocate required memory";
    default: return nullptr;
  }
}

// Arbitrary bytes as a resource file: every record is read back as the file
// holds it, decoded by both decoders against a pixel-by-pixel reading of the
// planes, and encoded again, which must give back the record unchanged.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz/fuzz_support.h"
#include "platform/files/record_file.h"
#include "platform/pc/counted_string.h"
#include "platform/pc/display.h"
#include "resource/image_pixels.h"
#include "resource/image_record.h"
#include "resource/picture_transfer.h"
#include "resource/planar_codec.h"
#include "resource/record_colours.h"
#include "resource/resource_file.h"

namespace {

using resource::ImagePixels;
using resource::ImageRecord;
using resource::kImageRecordSize;
using resource::kPictureHeight;
using resource::kPicturePixels;
using resource::kPictureWidth;
using resource::kPixelBufferSize;

// Bases that every record is decoded at, besides one taken from the record.
constexpr std::array<uint8_t, 3> kFixedBases = {0, 16, 240};
// Above this an offset decode carries into the neighbouring pixel.
constexpr uint8_t kHighestCarryFreeBase = 240;
constexpr uint8_t kUnwritten = 0xA5;

// Colour of pixel (x, y) read one bit at a time: the row holds planes 3, 2,
// 1 and 0 of 14 bytes each, bit 7 the leftmost pixel of its byte.
uint8_t ColourAt(const ImageRecord& record, uint16_t x, uint16_t y) {
  const auto planes = record.planes();
  uint8_t colour = 0;
  for (uint16_t plane = 0; plane < 4; ++plane) {
    const uint8_t byte = planes[y * resource::kPlanarRowBytes + (3 - plane) * resource::kPlaneBytes + x / 8];
    colour |= static_cast<uint8_t>(((byte >> (7 - x % 8)) & 1) << plane);
  }
  return colour;
}

std::array<uint8_t, kPicturePixels> ColoursOf(const ImageRecord& record) {
  std::array<uint8_t, kPicturePixels> colours{};
  for (uint16_t y = 0; y < kPictureHeight; ++y) {
    for (uint16_t x = 0; x < kPictureWidth; ++x) colours[y * kPictureWidth + x] = ColourAt(record, x, y);
  }
  return colours;
}

ImagePixels UnwrittenPixels() {
  ImagePixels pixels;
  pixels.bytes.fill(kUnwritten);
  return pixels;
}

void ExpectSpareRowUntouched(const ImagePixels& pixels, const char* decoder) {
  for (uint16_t i = kPicturePixels; i < kPixelBufferSize; ++i) {
    if (pixels.bytes[i] != kUnwritten) fuzz::Fail(std::string(decoder) + " wrote the spare row");
  }
}

void ExpectPixels(const ImagePixels& pixels, const std::array<uint8_t, kPicturePixels>& colours,
                  uint8_t base, bool keepZero, const char* decoder) {
  for (uint16_t i = 0; i < kPicturePixels; ++i) {
    const uint8_t want = keepZero && colours[i] == 0 ? 0 : static_cast<uint8_t>(colours[i] + base);
    if (pixels.bytes[i] != want) {
      fuzz::Fail(std::string(decoder) + " at base " + std::to_string(base) + ": pixel " +
                 std::to_string(i) + " is " + std::to_string(pixels.bytes[i]) + ", not " +
                 std::to_string(want));
    }
  }
  ExpectSpareRowUntouched(pixels, decoder);
}

// Encoding the pixels at the base must rebuild the record byte for byte: the
// planes exactly, and nothing outside them touched.
void ExpectEncodeRebuilds(const ImageRecord& record, const ImagePixels& pixels, uint8_t base,
                          const char* decoder) {
  ImageRecord encoded = record;
  std::fill(encoded.planes().begin(), encoded.planes().end(), uint8_t{0});
  resource::EncodePlanar(pixels, encoded.planes(), base);
  if (encoded.bytes != record.bytes) {
    fuzz::Fail(std::string(decoder) + " then EncodePlanar at base " + std::to_string(base) +
               " changed the record");
  }
}

void CheckCodecs(const ImageRecord& record) {
  const std::array<uint8_t, kPicturePixels> colours = ColoursOf(record);
  std::array<uint8_t, kFixedBases.size() + 1> bases{};
  std::copy(kFixedBases.begin(), kFixedBases.end(), bases.begin());
  bases.back() = record.bytes[resource::kReservedAfterTypeOffset];

  for (uint8_t base : bases) {
    ImagePixels plain = UnwrittenPixels();
    resource::DecodePlanar(record.planes(), plain, base);
    ExpectPixels(plain, colours, base, true, "DecodePlanar");
    // Colour 0 decodes to 0, which encodes back to colour 0 only when the
    // base is a multiple of 16.
    if (base % 16 == 0) ExpectEncodeRebuilds(record, plain, base, "DecodePlanar");

    ImagePixels offset = UnwrittenPixels();
    resource::DecodePlanarOffset(record.planes(), offset, base);
    if (base <= kHighestCarryFreeBase) {
      ExpectPixels(offset, colours, base, false, "DecodePlanarOffset");
      ExpectEncodeRebuilds(record, offset, base, "DecodePlanarOffset");
    } else {
      ExpectSpareRowUntouched(offset, "DecodePlanarOffset");
    }
  }
}

// What the buffer must hold after reading record n: the file's bytes where it
// has them, the buffer's old bytes after the end.
ImageRecord ExpectedAfterRead(const ImageRecord& before, const uint8_t* data, size_t size, uint32_t n) {
  ImageRecord expected = before;
  const size_t start = static_cast<size_t>(n) * kImageRecordSize;
  if (start < size) {
    const size_t count = std::min<size_t>(kImageRecordSize, size - start);
    std::memcpy(expected.bytes.data(), data + start, count);
  }
  return expected;
}

ImageRecord Patterned(uint32_t n) {
  ImageRecord record;
  for (uint16_t i = 0; i < kImageRecordSize; ++i) record.bytes[i] = static_cast<uint8_t>(i * 7 + n * 31 + 1);
  return record;
}

// LoadPicture must show the record as DecodePlanar does and load its colours
// at the base: the default palette with the five custom colours over it.
void CheckLoadPicture(resource::ResourceFile& file, const uint8_t* data, size_t size) {
  const uint8_t base = size > 0 ? data[size / 2] : 0;
  ImageRecord record = Patterned(0);
  const ImageRecord expected = ExpectedAfterRead(record, data, size, 0);
  ImagePixels pixels = UnwrittenPixels();
  resource::LoadPicture(file, record, pixels, 0, base);
  file.TakeError();
  if (record.bytes != expected.bytes) fuzz::Fail("LoadPicture read record 0 wrongly");
  ExpectPixels(pixels, ColoursOf(record), base, true, "LoadPicture");

  std::array<resource::StoredColour, 16> want = resource::DefaultPalette;
  for (uint8_t e = 0; e < resource::kCustomColourCount; ++e) {
    want[resource::CustomColourSlots[e]] = {record.customColourLevel(e, resource::ColourWord::Red),
                                           record.customColourLevel(e, resource::ColourWord::Green),
                                           record.customColourLevel(e, resource::ColourWord::Blue)};
  }
  for (uint8_t i = 0; i < want.size(); ++i) {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    platform::ReadColour(static_cast<uint8_t>(base + i), red, green, blue);
    if (red != (want[i].red & 63) || green != (want[i].green & 63) || blue != (want[i].blue & 63)) {
      fuzz::Fail("LoadPicture set colour " + std::to_string(i) + " wrongly");
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = fuzz::ScratchDirectory() + "/Records.qrb";
  // The programs name files in counted strings of at most 255 characters.
  if (path.size() > 255) fuzz::Fail("the scratch path is too long: set a shorter TMPDIR");
  fuzz::WriteWholeFile(path, {data, size});

  resource::ResourceFile file;
  if (!resource::OpenResourceFile(file, platform::CountedString(path), platform::FileAccess::ReadOnly)) {
    fuzz::Fail("the file does not open: error " + std::to_string(file.TakeError()));
  }
  const uint32_t whole = file.WholeRecords();
  if (whole != size / kImageRecordSize) fuzz::Fail("WholeRecords miscounts");

  // Every whole record, then the one cut short or the first beyond the end,
  // then one more beyond the end.
  const uint32_t last = std::min<uint32_t>(whole + 1, UINT16_MAX);
  for (uint32_t n = 0; n <= last; ++n) {
    ImageRecord record = Patterned(n);
    const ImageRecord expected = ExpectedAfterRead(record, data, size, n);
    resource::ReadImageRecord(file, record, static_cast<uint16_t>(n));
    const uint16_t error = file.TakeError();
    const uint16_t wantError = n < whole ? 0 : platform::kErrorDiskRead;
    if (error != wantError) {
      fuzz::Fail("reading record " + std::to_string(n) + " left error " + std::to_string(error));
    }
    if (record.bytes != expected.bytes) fuzz::Fail("record " + std::to_string(n) + " read wrongly");
    CheckCodecs(record);
  }
  CheckLoadPicture(file, data, size);
  return 0;
}

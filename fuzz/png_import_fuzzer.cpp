// Arbitrary bytes as the PNG of "qrb import", as it is, with --colours and
// with --nearest, into a picture in the middle of a small resource file. A
// refused import leaves the file byte for byte as it was. An accepted one
// changes only the picture's planes (and with --colours the low bytes of its
// custom colours), and the picture then shows what the PNG held: exactly,
// each level rounded to six bits with --colours, or the nearest of its
// colours with --nearest.
#include <algorithm>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/pc/display.h"
#include "resource/image_pixels.h"
#include "resource/image_record.h"
#include "resource/planar_codec.h"
#include "tools/qrb/colours/picture_colours.h"
#include "tools/qrb/import_export/colour_match.h"
#include "tools/qrb/import_export/picture_export.h"
#include "tools/qrb/png/png_file.h"
#include "tools/qrb/qrb_tool.h"

namespace {

using resource::kImageRecordSize;

constexpr uint16_t kTarget = 1;
constexpr size_t kRecords = 3;
constexpr size_t kTrailingBytes = 1000;  // a last record cut short

std::vector<uint8_t> TemplateFile() {
  std::vector<uint8_t> bytes(kRecords * kImageRecordSize + kTrailingBytes);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 13 + i / 251);
  return bytes;
}

size_t TargetStart() { return static_cast<size_t>(kTarget) * kImageRecordSize; }

// Whether an accepted import may change this byte of the file.
bool MayChange(size_t offset, bool takeColours) {
  if (offset < TargetStart() || offset >= TargetStart() + kImageRecordSize) return false;
  const size_t inRecord = offset - TargetStart();
  if (inRecord >= resource::kPlanesOffset && inRecord < resource::kPlanesOffset + resource::kPlanesSize) {
    return true;
  }
  const size_t inColours = inRecord - resource::kCustomColoursOffset;
  return takeColours && inRecord >= resource::kCustomColoursOffset &&
         inColours < resource::kCustomColoursSize && inColours % 2 == 0;
}

resource::ImageRecord RecordIn(const std::vector<uint8_t>& file) {
  resource::ImageRecord record;
  std::copy_n(file.begin() + static_cast<std::ptrdiff_t>(TargetStart()), kImageRecordSize,
              record.bytes.begin());
  return record;
}

enum class Reading { Exact, Colours, Nearest };

// A colour as a custom colour taken from the PNG shows it: each level the
// nearest six-bit one, widened again.
qrb::Rgb8 Rounded(const qrb::Rgb8& colour) {
  return {platform::LevelToEightBits(qrb::NearestLevel(colour.red)),
          platform::LevelToEightBits(qrb::NearestLevel(colour.green)),
          platform::LevelToEightBits(qrb::NearestLevel(colour.blue))};
}

// The colour the PNG holds for picture pixel i: the top left of its block.
qrb::Rgb8 PngColour(const qrb::PngImage& image, uint32_t scale, uint16_t i) {
  const size_t at = (size_t{i} / resource::kPictureWidth * scale * image.width +
                     size_t{i} % resource::kPictureWidth * scale);
  if (image.indexed) {
    const uint8_t index = image.samples[at];
    if (index >= image.palette.size()) fuzz::Fail("an import took an index beyond the palette");
    return image.palette[index];
  }
  return {image.samples[3 * at], image.samples[3 * at + 1], image.samples[3 * at + 2]};
}

void ExpectPictureShows(const resource::ImageRecord& record, const std::string& pngPath,
                        Reading reading) {
  qrb::PngImage image;
  if (!qrb::ReadPng(pngPath, resource::kPictureWidth * qrb::kMaxScale,
                    resource::kPictureHeight * qrb::kMaxScale, image)
           .empty()) {
    fuzz::Fail("an import succeeded from a PNG that does not read");
  }
  const uint32_t scale = image.width / resource::kPictureWidth;
  if (scale == 0 || image.width != scale * resource::kPictureWidth ||
      image.height != scale * resource::kPictureHeight) {
    fuzz::Fail("an import succeeded from a PNG of the wrong size");
  }
  resource::ImagePixels colours;
  resource::DecodePlanarOffset(record.planes(), colours, 0);
  qrb::PictureColours shown = qrb::ShownColours(record);
  for (uint16_t i = 0; i < resource::kPicturePixels; ++i) {
    const qrb::Rgb8 held = PngColour(image, scale, i);
    const qrb::Rgb8 picture = shown[colours.bytes[i]];
    bool same = false;
    switch (reading) {
      case Reading::Exact: same = picture == held; break;
      case Reading::Colours: same = picture == Rounded(held); break;
      case Reading::Nearest:
        same = qrb::ColourDistance(picture, held) ==
               qrb::ColourDistance(shown[qrb::NearestColour(shown, held)], held);
        break;
    }
    if (!same) fuzz::Fail("imported pixel " + std::to_string(i) + " differs from the PNG");
  }
}

void ImportOnce(const std::string& resourcePath, const std::string& pngPath, Reading reading) {
  const bool takeColours = reading == Reading::Colours;
  static const std::vector<uint8_t> before = TemplateFile();
  fuzz::WriteWholeFile(resourcePath, before);

  std::vector<std::string> arguments = {"import", resourcePath, std::to_string(kTarget), pngPath};
  if (takeColours) arguments.push_back("--colours");
  if (reading == Reading::Nearest) arguments.push_back("--nearest");
  std::ostringstream out;
  std::ostringstream err;
  const int code = qrb::RunQrb(arguments, out, err);
  const std::vector<uint8_t> after = fuzz::ReadWholeFile(resourcePath);

  if (code != 0) {
    if (code != 2) fuzz::Fail("a refused import exits with " + std::to_string(code));
    if (err.str().empty()) fuzz::Fail("a refused import says nothing");
    if (after != before) fuzz::Fail("a refused import changed the resource file");
    return;
  }
  if (after.size() != before.size()) fuzz::Fail("an import changed the file's length");
  for (size_t i = 0; i < before.size(); ++i) {
    if (after[i] != before[i] && !MayChange(i, takeColours)) {
      fuzz::Fail("an import changed byte " + std::to_string(i) + " outside the picture");
    }
  }
  ExpectPictureShows(RecordIn(after), pngPath, reading);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string resourcePath = fuzz::ScratchDirectory() + "/Resource.qrb";
  static const std::string pngPath = fuzz::ScratchDirectory() + "/picture.png";
  fuzz::WriteWholeFile(pngPath, {data, size});
  ImportOnce(resourcePath, pngPath, Reading::Exact);
  ImportOnce(resourcePath, pngPath, Reading::Colours);
  ImportOnce(resourcePath, pngPath, Reading::Nearest);
  return 0;
}

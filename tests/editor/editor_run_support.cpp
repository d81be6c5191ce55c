/*
 * Builds the inputs and expected results for tests that run the editor as a separate program.
 * PatternPicture makes a picture, MakeRecord packs it into an image record, RunEditor starts the
 * program and gathers what it left, and RecordOf and WithCanvasOf give the record and the frame to
 * compare with. Nothing is kept between calls, so the same arguments give the same pictures and
 * records.
 */
#include "tests/editor/editor_run_support.h"

#include <random>

#include "resource/planar_codec.h"
#include "tests/support/headless_run.h"
#include "tests/support/program_paths.h"

namespace editor_test {

namespace fs = std::filesystem;

PictureColours PatternPicture(uint8_t seed) {
  PictureColours picture{};
  for (uint16_t v = 0; v < resource::kPictureHeight; ++v) {
    for (uint16_t u = 0; u < resource::kPictureWidth; ++u) {
      // u / 7 alone runs from 0 to 15 across a row, so no colour is left out; the parity term
      // makes neighbouring pixels differ. With seed 3, pixel (15, 6) is 2 + 1 + 3 + 1 = 7.
      picture[v * resource::kPictureWidth + u] =
          static_cast<uint8_t>((u / 7 + v / 6 + seed + ((u ^ v) & 1)) % 16);
    }
  }
  return picture;
}

resource::ImageRecord MakeRecord(uint16_t pictureType, const PictureColours& picture,
                                 uint8_t seed) {
  std::mt19937 random(seed);
  resource::ImageRecord record;
  // The noise goes in first because the type, planes and colour levels are written over it; | 1
  // keeps every byte non-zero.
  for (uint8_t& byte : record.bytes) byte = static_cast<uint8_t>(random() | 1);
  record.setPictureType(pictureType);

  resource::ImagePixels pixels;
  std::copy(picture.begin(), picture.end(), pixels.bytes.begin());
  resource::EncodePlanar(pixels, record.planes(), 0);

  for (uint8_t entry = 0; entry < resource::kCustomColourCount; ++entry) {
    for (auto word : {resource::ColourWord::Red, resource::ColourWord::Blue,
                      resource::ColourWord::Green}) {
      record.setCustomColourLevel(entry, word, static_cast<uint8_t>(random() % 64));
    }
  }
  return record;
}

resource::ImageRecord RecordOf(const std::vector<uint8_t>& file, size_t n) {
  resource::ImageRecord record;
  const size_t start = n * resource::kImageRecordSize;
  if (file.size() >= start + resource::kImageRecordSize) {
    std::copy_n(file.begin() + static_cast<long>(start), resource::kImageRecordSize,
                record.bytes.begin());
  } else {
    // This failure does not stop the test: the caller still gets a record, without any of the
    // file's bytes.
    ADD_FAILURE() << "the file holds no record " << n;
  }
  return record;
}

EditorRun RunEditor(const ScratchDirectory& directory, const RunOptions& options) {
  const test_support::HeadlessResult ended = test_support::RunHeadless({
      .program = QRB_EDITQRB_PATH,
      .arguments = options.arguments,
      .script = options.script,
      .directory = directory.Root(),
      .maxFrames = options.maxFrames,
      .mouse = options.mouse,
      .recovery = options.recovery,
  });
  EditorRun run;
  run.exitCode = ended.exitCode;
  run.output = ended.output;
  run.errors = ended.errors;
  // Without a last frame the dump stays empty, so callers must check it before use.
  if (ended.lastFrame) run.dump = DumpOf(*ended.lastFrame);
  return run;
}

frame_compare::Frame WithCanvasOf(const frame_compare::Frame& around,
                                  const PictureColours& picture) {
  frame_compare::Frame expected = around;
  for (uint16_t v = 0; v < resource::kPictureHeight; ++v) {
    for (uint16_t u = 0; u < resource::kPictureWidth; ++u) {
      const uint8_t colour = picture[v * resource::kPictureWidth + u];
      const uint8_t shown = colour == 0 ? 0 : static_cast<uint8_t>(16 + colour);
      // Both corners are inclusive: the last pixel (111, 92) covers 294 to 295 by 192 to 193.
      frame_compare::FillArea(expected, static_cast<uint16_t>(72 + 2 * u),
                              static_cast<uint16_t>(8 + 2 * v), static_cast<uint16_t>(73 + 2 * u),
                              static_cast<uint16_t>(9 + 2 * v), shown);
    }
  }
  return expected;
}

}  // namespace editor_test

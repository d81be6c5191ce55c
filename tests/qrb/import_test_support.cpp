/*
 * Prepares the files an import test starts from and checks what the run leaves behind.
 * ImportFixture writes a resource file and keeps its bytes in memory; the Write functions turn
 * picture colours into PNGs in a test's directory and return their paths.
 * ExpectImportSetsOnlyThePlanes ties these together: it runs the tool on the fixture's file, reads
 * the file again and compares it with both the test picture and the kept bytes.
 */
#include "tests/qrb/import_test_support.h"

#include <gtest/gtest.h>

#include "tools/qrb/png/png_file.h"

namespace qrb_test {

ImportFixture::ImportFixture(size_t trailingBytes) {
  original = ResourceFileBytes(records);
  // The extra bytes count up from 0xE0, so a lost or reordered tail shows: 3 gives E0 E1 E2 after
  // the last whole record.
  for (size_t i = 0; i < trailingBytes; ++i) original.push_back(static_cast<uint8_t>(0xE0 + i));
  WriteBytes(path, original);
}

std::vector<uint8_t> TestIndices() {
  std::vector<uint8_t> indices(112 * 93);
  for (int y = 0; y < 93; ++y) {
    // A step of 3 takes each row through all 16 colours every 16 pixels, and each row starts one
    // colour later, so a picture shifted by a pixel or a row fails. Pixel (5, 2) gives 17 % 16 =
    // 1.
    for (int x = 0; x < 112; ++x) indices[y * 112 + x] = static_cast<uint8_t>((x * 3 + y) % 16);
  }
  return indices;
}

std::vector<qrb::Rgb8> ExportPalette(const resource::ImageRecord& record) {
  auto shown = qrb::ShownColours(record);
  return {shown.begin(), shown.end()};
}

std::vector<uint8_t> Enlarged(const std::vector<uint8_t>& samples, uint32_t channels,
                              uint32_t scale) {
  std::vector<uint8_t> big;
  for (uint32_t y = 0; y < 93 * scale; ++y) {
    for (uint32_t x = 0; x < 112 * scale; ++x) {
      // Integer division maps a whole block to one source pixel: at scale 2 with 3 channels,
      // output pixel (5, 3) reads from offset (1 * 112 + 2) * 3 = 342.
      const uint8_t* sample = samples.data() + ((y / scale) * 112 + x / scale) * channels;
      big.insert(big.end(), sample, sample + channels);
    }
  }
  return big;
}

std::string WriteIndexed(const TempDir& dir, const std::string& name,
                         const std::vector<uint8_t>& indices, const std::vector<qrb::Rgb8>& palette,
                         uint32_t width, uint32_t height) {
  std::string path = dir.file(name);
  EXPECT_EQ(qrb::WriteIndexedPng(path, width, height, indices, palette), "");
  return path;
}

std::string WriteColours(const TempDir& dir, const std::string& name,
                         const std::vector<qrb::Rgb8>& colours, uint32_t scale) {
  std::vector<uint8_t> rgb;
  for (const qrb::Rgb8& colour : colours) rgb.insert(rgb.end(), {colour.red, colour.green, colour.blue});
  std::string path = dir.file(name);
  EXPECT_EQ(qrb::WriteRgbPng(path, 112 * scale, 93 * scale, Enlarged(rgb, 3, scale)), "");
  return path;
}

std::string WriteTrueColour(const TempDir& dir, const std::string& name,
                            const resource::ImageRecord& record, const std::vector<uint8_t>& colours) {
  auto shown = qrb::ShownColours(record);
  std::vector<qrb::Rgb8> pixels;
  // Each value is an index into the 16 shown colours, so it must be 0 to 15.
  for (uint8_t v : colours) pixels.push_back(shown[v]);
  return WriteColours(dir, name, pixels);
}

void ExpectPlanesHold(const Bytes& file, size_t n, const std::vector<uint8_t>& colours) {
  ASSERT_GE(file.size(), (n + 1) * kRecordSize);
  resource::ImageRecord record;
  std::copy_n(file.begin() + static_cast<ptrdiff_t>(n * kRecordSize), kRecordSize,
              record.bytes.begin());
  for (int y = 0; y < 93; ++y) {
    for (int x = 0; x < 112; ++x) {
      ASSERT_EQ(PlanarColour(record, x, y), colours[y * 112 + x])
          << "pixel (" << x << ", " << y << ")";
    }
  }
}

void ExpectOnlyPlanesChanged(const Bytes& before, const Bytes& after, size_t n) {
  ASSERT_EQ(before.size(), after.size());
  for (size_t i = 0; i < before.size(); ++i) {
    // This wraps to a huge number for bytes ahead of record n, as size_t is unsigned, hence the
    // separate test of i below. For n = 1 the planes are bytes 5541 to 10748 of the file.
    size_t inRecord = i - n * kRecordSize;
    bool planes = i >= n * kRecordSize && inRecord >= 4 && inRecord < 5212;
    if (!planes) {
      ASSERT_EQ(before[i], after[i]) << "byte " << i;
    }
  }
}

void ExpectImportSetsOnlyThePlanes(const ImportFixture& file, size_t n, const std::string& png,
                                   const std::vector<std::string>& options) {
  std::vector<std::string> arguments = {"import", file.path, std::to_string(n), png};
  arguments.insert(arguments.end(), options.begin(), options.end());
  const ToolRun run = RunTool(arguments);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const Bytes after = file.now();
  ExpectPlanesHold(after, n, TestIndices());
  // The comparison is with the bytes from the fixture's construction, so a fixture serves one
  // import: a second into another picture would report the first one's changes.
  ExpectOnlyPlanesChanged(file.original, after, n);
}

std::vector<int> ColourWords(const Bytes& file, int entry) {
  std::vector<int> words;
  for (int i = 0; i < 3; ++i) {
    // No record offset is added, which is why this reads record 0 only. Words are low byte first
    // and stay unmasked: bytes 3F 01 give 319, not 63.
    const size_t at = 5300 + 6 * entry + 2 * i;
    words.push_back(file[at] | (file[at + 1] << 8));
  }
  return words;
}

}  // namespace qrb_test

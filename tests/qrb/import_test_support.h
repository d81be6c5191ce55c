// Helpers for the tests of qrb import: a resource file of the hand-made
// records, PNGs written from palettes and picture colours, and checks of
// the planes written back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/qrb/qrb_test_support.h"
#include "tools/qrb/colours/picture_colours.h"

namespace qrb_test {

inline constexpr size_t kRecordSize = 5537;

// A resource file of the hand-made records, with trailing bytes on request.
struct ImportFixture {
  TempDir dir;
  std::string path = dir.file("Resource.qrb");
  std::vector<resource::ImageRecord> records = HandMadeRecords();
  Bytes original;
  explicit ImportFixture(size_t trailingBytes = 0);
  Bytes now() const { return ReadBytes(path); }
};

// Colour (x * 3 + y) mod 16 at pixel (x, y).
std::vector<uint8_t> TestIndices();

// The record's 16 colours as shown, in order: the palette export writes.
std::vector<qrb::Rgb8> ExportPalette(const resource::ImageRecord& record);

// Every picture pixel a scale x scale block.
std::vector<uint8_t> Enlarged(const std::vector<uint8_t>& samples, uint32_t channels,
                              uint32_t scale);

// An indexed PNG of the indices (112 x 93 times scale) in the directory.
std::string WriteIndexed(const TempDir& dir, const std::string& name,
                         const std::vector<uint8_t>& indices, const std::vector<qrb::Rgb8>& palette,
                         uint32_t width = 112, uint32_t height = 93);

// A true-colour PNG of the colours as given, one a pixel.
std::string WriteColours(const TempDir& dir, const std::string& name,
                         const std::vector<qrb::Rgb8>& colours, uint32_t scale = 1);

// A true-colour PNG of the record's colours as shown, pixel colour as given.
std::string WriteTrueColour(const TempDir& dir, const std::string& name,
                            const resource::ImageRecord& record, const std::vector<uint8_t>& colours);

// Record n of the file holds these picture colours.
void ExpectPlanesHold(const Bytes& file, size_t n, const std::vector<uint8_t>& colours);

// Every byte outside record n's planes is as it was.
void ExpectOnlyPlanesChanged(const Bytes& before, const Bytes& after, size_t n);

// qrb import of the PNG into picture n, with the options after it, works;
// picture n then holds the test indices and nothing but its planes changed.
void ExpectImportSetsOnlyThePlanes(const ImportFixture& file, size_t n, const std::string& png,
                                   const std::vector<std::string>& options = {});

// The red, blue and green words of entry e of record 0's custom colours,
// high bytes and all.
std::vector<int> ColourWords(const Bytes& file, int entry);

}  // namespace qrb_test

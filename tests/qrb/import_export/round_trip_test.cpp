// Export then import gives back the very same file: every record of the
// sample goes out as a PNG and comes back into a copy whose pictures (and
// colours) were wiped first.
#include <gtest/gtest.h>

#include <sstream>

#include "tests/qrb/import_test_support.h"
#include "tests/qrb/qrb_test_support.h"
#include "tools/qrb/qrb_tool.h"

namespace {

using qrb_test::Bytes;

using qrb_test::kRecordSize;

// Runs the tool inside this process, through RunQrb and string streams. Any text on the error
// stream fails the test, even when the returned code is 0.
int Qrb(const std::vector<std::string>& arguments) {
  std::ostringstream out, err;
  int code = qrb::RunQrb(arguments, out, err);
  EXPECT_EQ(err.str(), "");
  return code;
}

void RoundTrip(bool withColours) {
  qrb_test::TempDir dir;
  std::string sample = dir.file("sample");
  ASSERT_EQ(Qrb({"sample", sample}), 0);
  std::string original = sample + "/Resource.qrb";
  ASSERT_EQ(Qrb({"export", original, "--all", dir.file("pictures")}), 0);

  Bytes bytes = qrb_test::ReadBytes(original);
  ASSERT_EQ(bytes.size(), 151 * kRecordSize);
  Bytes wiped = bytes;
  for (size_t n = 0; n < 151; ++n) {
    // The 112 * 93 pixels at 4 bits each take 5208 bytes, which begin 4 bytes into the record.
    std::fill_n(wiped.begin() + static_cast<ptrdiff_t>(n * kRecordSize + 4), 5208, 0);
    // Without --colours the colour words have to stay in the copy, because import would not bring
    // them back.
    if (withColours) {
      // The step of 2 clears only the low byte of each of the 15 colour words. Import leaves the
      // high bytes alone, so wiping them as well would make the final comparison fail.
      for (size_t i = 0; i < 30; i += 2) wiped[n * kRecordSize + 5300 + i] = 0;
    }
  }
  std::string copy = dir.file("copy.qrb");
  qrb_test::WriteBytes(copy, wiped);

  for (int n = 0; n < 151; ++n) {
    char name[16];
    std::snprintf(name, sizeof name, "/%03d.png", n);
    std::vector<std::string> arguments = {"import", copy, std::to_string(n),
                                          dir.file("pictures") + name};
    if (withColours) arguments.push_back("--colours");
    ASSERT_EQ(Qrb(arguments), 0) << "record " << n;
  }
  Bytes back = qrb_test::ReadBytes(copy);
  // The sizes must agree before mismatch runs, since it reads as many bytes from back as bytes
  // holds.
  ASSERT_EQ(back.size(), bytes.size());
  auto difference = std::mismatch(bytes.begin(), bytes.end(), back.begin());
  EXPECT_TRUE(difference.first == bytes.end())
      << "first difference at byte " << (difference.first - bytes.begin());
}

TEST(QrbRoundTrip, ExportThenImportReproducesThePictures) { RoundTrip(false); }

TEST(QrbRoundTrip, ExportThenImportWithColoursReproducesTheColoursToo) { RoundTrip(true); }

}  // namespace

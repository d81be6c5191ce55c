// qrb starts with the libraries it uses and no others: it runs no machine,
// so none of the window's (SDL, X11 and what they load) nor the
// recordings' giflib, which would cost every start, a thumbnail's above all.
#include <gtest/gtest.h>

#include <string>

#include "tests/qrb/qrb_test_support.h"
#include "tests/support/program_paths.h"

namespace {

TEST(QrbLinkedLibraries, OnlyWhatTheToolUses) {
  qrb_test::TempDir dir;
  const std::string listing = dir.file("needed.txt");
  ASSERT_EQ(qrb_test::RunProgram({"/bin/sh", "-c", "readelf -d \"$0\" > \"$1\"", QRB_TOOL_PATH,
                                  listing}),
            0);
  const qrb_test::Bytes bytes = qrb_test::ReadBytes(listing);
  const std::string needed(bytes.begin(), bytes.end());
  EXPECT_NE(needed.find("[libpng"), std::string::npos) << needed;
  for (const char* library : {"[libSDL", "[libX11", "[libgif"}) {
    EXPECT_EQ(needed.find(library), std::string::npos) << library << " in\n" << needed;
  }
}

}  // namespace

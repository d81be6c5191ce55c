#include "platform/files/dos_name.h"

#include <unistd.h>

#include <filesystem>

#include "tests/platform/platform_test_support.h"

namespace {

using platform::MapDosName;
using platform_test::ScratchDirectory;

// Runs a test inside a scratch directory, so that names without a
// directory resolve there.
class DosNameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(scratch_.Root());
    std::filesystem::create_directories("Pics/Deep");
    platform_test::WriteBytes("RESOURCE.QRB", {1});
    platform_test::WriteBytes("Pics/Deep/Resource.qrb", {2});
  }
  void TearDown() override { std::filesystem::current_path(previous_); }

  ScratchDirectory scratch_;
  std::filesystem::path previous_;
};

TEST_F(DosNameTest, NamesMapToHostPaths) {
  const std::string root = scratch_.Root().string();
  struct Case {
    std::string dosName;
    std::string hostPath;
  };
  const Case cases[] = {
      {"Resource.qrb", "RESOURCE.QRB"},
      {"Resource.QRB", "RESOURCE.QRB"},
      {"RESOURCE.QRB", "RESOURCE.QRB"},
      {"C:Resource.qrb", "RESOURCE.QRB"},
      {"c:resource.qrb", "RESOURCE.QRB"},
      {"PICS\\DEEP\\Resource.QRB", "Pics/Deep/Resource.qrb"},
      {"pics/deep/RESOURCE.qrb", "Pics/Deep/Resource.qrb"},
      {"Pics\\Deep/Resource.qrb", "Pics/Deep/Resource.qrb"},
      {"PICS\\\\DEEP\\Resource.qrb", "Pics/Deep/Resource.qrb"},
      {".\\Pics\\Resource.qrb", "./Pics/Resource.qrb"},
      {"Pics\\", "Pics"},
      {"Pics\\Deep\\\\", "Pics/Deep"},
      {"Missing\\Resource.qrb", "Missing/Resource.qrb"},
      {"Pics\\Missing.qrb", "Pics/Missing.qrb"},
      {"C:" + root + "\\PICS\\DEEP\\Resource.qrb", root + "/Pics/Deep/Resource.qrb"},
      {root + "\\resource.qrb", root + "/RESOURCE.QRB"},
      {"C:\\", "/"},
      {"", "."},
  };
  for (const Case& c : cases) EXPECT_EQ(MapDosName(c.dosName), c.hostPath) << c.dosName;
}

// Among the entries that match without regard to case, the first in byte
// order, whatever spelling was asked for: upper case sorts before lower.
TEST_F(DosNameTest, FirstInByteOrderWinsWhateverTheSpelling) {
  platform_test::WriteBytes("resource.qrb", {3});
  platform_test::WriteBytes("Resource.qrb", {4});
  platform_test::WriteBytes("Resource.QRB", {5});
  for (const char* asked : {"resource.qrb", "Resource.qrb", "Resource.QRB", "RESOURCE.QRB",
                            "rEsOuRcE.qRb"}) {
    EXPECT_EQ(MapDosName(asked), "RESOURCE.QRB") << asked;
  }
  std::filesystem::remove("RESOURCE.QRB");
  EXPECT_EQ(MapDosName("resource.qrb"), "Resource.QRB");
  EXPECT_EQ(MapDosName("Resource.qrb"), "Resource.QRB");
  std::filesystem::remove("Resource.QRB");
  EXPECT_EQ(MapDosName("resource.qrb"), "Resource.qrb");
}

// A folder on the way is the one written when it exists; otherwise the
// first that matches in byte order.
TEST_F(DosNameTest, FoldersOnTheWayAsWrittenWhenTheyExist) {
  std::filesystem::create_directories("pics/Deep");
  platform_test::WriteBytes("pics/Deep/Resource.qrb", {6});
  EXPECT_EQ(MapDosName("pics\\deep\\Resource.qrb"), "pics/Deep/Resource.qrb");
  EXPECT_EQ(MapDosName("PICS\\Deep\\Resource.qrb"), "Pics/Deep/Resource.qrb");
  EXPECT_EQ(MapDosName("pICS\\Deep\\Resource.qrb"), "Pics/Deep/Resource.qrb");
  EXPECT_EQ(platform::FindIgnoringCase("", "PICS"), "Pics");
  EXPECT_EQ(platform::FindIgnoringCase("Pics", "missing"), std::nullopt);
  EXPECT_EQ(platform::FindIgnoringCase("no-such-directory", "x"), std::nullopt);
}

// Every letter A to Z matches its small form, both ways round; nothing
// else is taken for a letter.
TEST_F(DosNameTest, EveryLetterMatchesItsOtherCase) {
  platform_test::WriteBytes("Pizza", {7});
  platform_test::WriteBytes("abcdefghijklm", {8});
  platform_test::WriteBytes("NOPQRSTUVWXYZ", {9});
  platform_test::WriteBytes("`x", {10});
  platform_test::WriteBytes("{x", {11});
  EXPECT_EQ(MapDosName("PIZZA"), "Pizza");
  EXPECT_EQ(MapDosName("ABCDEFGHIJKLM"), "abcdefghijklm");
  EXPECT_EQ(MapDosName("nopqrstuvwxyz"), "NOPQRSTUVWXYZ");
  // '@' and '[', just before 'A' and just after 'Z', are no letters: they
  // do not match '`' and '{'.
  EXPECT_EQ(MapDosName("@X"), "@X");
  EXPECT_EQ(MapDosName("[X"), "[X");
}

}  // namespace

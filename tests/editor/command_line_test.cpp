#include "editor/command_line.h"

#include <ostream>
#include <string>

#include <gtest/gtest.h>

namespace {

struct DirectoryCase {
  std::string argument;
  std::string directory;
};

// Test names carry the case; the default would print the strings' bytes,
// pointers included, so the names would change from build to build.
void PrintTo(const DirectoryCase& c, std::ostream* os) {
  *os << "an argument of " << c.argument.size() << " characters";
}

class DirectoryFromArgumentTest : public ::testing::TestWithParam<DirectoryCase> {};

TEST_P(DirectoryFromArgumentTest, CutsToNinetyAndAddsOneSeparator) {
  EXPECT_EQ(editor::DirectoryFromArgument(GetParam().argument).View(), GetParam().directory);
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, DirectoryFromArgumentTest,
    ::testing::Values(DirectoryCase{"C:", "C:"}, DirectoryCase{"C:\\PICS", "C:\\PICS\\"},
                      DirectoryCase{"C:\\PICS\\", "C:\\PICS\\"}, DirectoryCase{"?", "?\\"},
                      DirectoryCase{"pics", "pics\\"}, DirectoryCase{"", ""},
                      // The separator test sees the argument already cut to 90.
                      DirectoryCase{std::string(89, 'a'), std::string(89, 'a') + "\\"},
                      DirectoryCase{std::string(90, 'a'), std::string(90, 'a')},
                      DirectoryCase{std::string(95, 'a'), std::string(90, 'a')},
                      DirectoryCase{std::string(89, 'a') + ":xyz", std::string(89, 'a') + ":"}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(AsksForUsage, OnlyASecondQuestionMark) {
  EXPECT_TRUE(editor::AsksForUsage("/?"));
  EXPECT_TRUE(editor::AsksForUsage("-?"));
  EXPECT_TRUE(editor::AsksForUsage("x?yz"));
  EXPECT_FALSE(editor::AsksForUsage("?"));
  EXPECT_FALSE(editor::AsksForUsage("?x"));
  EXPECT_FALSE(editor::AsksForUsage(""));
}

}  // namespace

// The rule that tells a file that is plainly not a resource file: it must
// catch a PNG and a text and never a file the programs can use.
#include <gtest/gtest.h>

#include <vector>

#include "resource/resource_file_kind.h"

namespace {

struct Case {
  const char* what;
  uint64_t length;
  std::vector<uint8_t> start;
  bool plainlyNot;
};

TEST(ResourceFileKind, CondemnsOnlyAnOddLengthWithAStrangeFirstType) {
  const Case cases[] = {
      {"a PNG", 962, {0x89, 'P'}, true},
      {"a text", 6, {'h', 'e'}, true},
      {"one byte of text", 1, {'A'}, true},
      {"whole records of text", 2 * 5537, {'h', 'e'}, false},
      {"the sample", 151 * 5537, {105, 0}, false},
      {"zeros the editor extended", 40 * 5537, {0, 0}, false},
      {"zeros cut short", 5537 + 9, {0, 0}, false},
      {"cut short, Norm", 151 * 5537 - 100, {105, 0}, false},
      {"cut short, Over", 3 * 5537 + 1, {112, 0}, false},
      {"one byte that starts Norm", 1, {105}, false},
      {"empty", 0, {}, false},
      {"cut short, type 105 in the high byte", 7, {0, 105}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(resource::NotAResourceFile(c.length, c.start).has_value(), c.plainlyNot);
  }
}

}  // namespace

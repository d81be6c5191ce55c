// The file name a title shows: the program's own, unless a starter named
// the file the person opened.
#include "platform/script/shown_file_name.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ShownFileName, IsTheStartersNameWhenItGaveOne) {
  struct Case {
    const char* shown;  // QRB_SHOWN_FILE; nullptr: not set
    std::string expected;
  };
  const Case cases[] = {
      {nullptr, "/tmp/editqrb-open.x1/Resource.qrb"},
      {"", "/tmp/editqrb-open.x1/Resource.qrb"},
      {"castle.qrb", "castle.qrb"},
      {"two\nlines.qrb", "two\\x0alines.qrb"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown == nullptr ? "unset" : c.shown);
    const auto lookup = [&](const char* name) {
      return std::string(name) == "QRB_SHOWN_FILE" ? c.shown : nullptr;
    };
    EXPECT_EQ(platform::detail::ShownFileName("/tmp/editqrb-open.x1/Resource.qrb", lookup),
              c.expected);
  }
}

}  // namespace

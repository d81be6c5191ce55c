/*
 * Checks how an argument list becomes a CommandLine, and how its directory in turn becomes the
 * name of the resource file. Tables pair argument lists with the expected usage flag, directory
 * prefix and picture number, and each row is parsed on its own. The file name tests chain both
 * functions, since ResourceFileName takes the directory as the parser left it, separator included.
 */
#include "viewer/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using viewer::CommandLine;
using viewer::ParseCommandLine;

struct CommandLineCase {
  std::vector<std::string> arguments;
  bool showUsage;
  std::string directory;
  bool singlePicture;
  uint16_t pictureNumber;
};

TEST(ParseCommandLine, ArgumentTable) {
  // A picture number counts from 0 to 150, so $96, which is 9 * 16 + 6 = 150, still passes; 151 or
  // a malformed number leaves singlePicture false and the number 0.
  const std::vector<CommandLineCase> cases = {
      {{}, false, "", false, 0},
      {{"/?"}, true, "/?", false, 0},
      {{"-?"}, true, "-?", false, 0},
      {{"x?tra"}, true, "x?tra", false, 0},
      {{"/?", "7"}, true, "/?", false, 0},
      {{"?"}, false, "?\\", false, 0},
      {{"C:\\PICS"}, false, "C:\\PICS\\", false, 0},
      {{"C:\\PICS\\"}, false, "C:\\PICS\\", false, 0},
      {{"A:"}, false, "A:", false, 0},
      {{""}, false, "", false, 0},
      {{"D", "7"}, false, "D\\", true, 7},
      {{"D", "0"}, false, "D\\", true, 0},
      {{"D", "150"}, false, "D\\", true, 150},
      {{"D", "$96"}, false, "D\\", true, 150},
      {{"D", " +12"}, false, "D\\", true, 12},
      {{"D", "151"}, false, "D\\", false, 0},
      {{"D", "-1"}, false, "D\\", false, 0},
      {{"D", "7x"}, false, "D\\", false, 0},
      {{"D", ""}, false, "D\\", false, 0},
      {{"D", "7", "9", "anything"}, false, "D\\", true, 7},
  };
  for (const CommandLineCase& c : cases) {
    const CommandLine line = ParseCommandLine(c.arguments);
    // The row without arguments has no first element to index, so it gets a label of its own.
    const std::string label = c.arguments.empty() ? "(none)" : c.arguments[0];
    EXPECT_EQ(line.showUsage, c.showUsage) << label;
    if (!c.showUsage) {
      EXPECT_EQ(line.resourceDirectory.View(), c.directory) << label;
    }
    EXPECT_EQ(line.singlePicture, c.singlePicture) << label;
    EXPECT_EQ(line.pictureNumber, c.pictureNumber) << label;
  }
}

TEST(ParseCommandLine, ArgumentsCountOnlyTheirFirst255Characters) {
  const std::string longDirectory(300, 'd');
  // 254 spaces and "7x" make 256 characters; the cut at 255 drops just the x, and the rest parses
  // as 7.
  const CommandLine line = ParseCommandLine({longDirectory, std::string(254, ' ') + "7x"});
  // The separator no longer fits, and the number's "x" lies beyond the cut.
  EXPECT_EQ(line.resourceDirectory.View(), std::string(255, 'd'));
  EXPECT_TRUE(line.singlePicture);
  EXPECT_EQ(line.pictureNumber, 7);
  // The directory already fills all 255 characters, so the file name cannot add to the length.
  EXPECT_EQ(viewer::ResourceFileName(line.resourceDirectory).length, 255);
}

TEST(ResourceFileName, DirectoryPrefixThenTheFileName) {
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{}, "Resource.QRB"},
      {{"C:\\PICS"}, "C:\\PICS\\Resource.QRB"},
      {{"C:\\PICS\\"}, "C:\\PICS\\Resource.QRB"},
      {{"A:"}, "A:Resource.QRB"},
      {{"?"}, "?\\Resource.QRB"},
  };
  for (const auto& [arguments, name] : cases) {
    EXPECT_EQ(viewer::ResourceFileName(ParseCommandLine(arguments).resourceDirectory).View(), name);
  }
}

}  // namespace

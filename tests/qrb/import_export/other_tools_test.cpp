// PNGs written by other programs: an unedited export passed through
// ImageMagick's convert (which sorts the palette anew, or writes true colour)
// or optipng comes back as the very same record, with --colours too.
// ./test.sh installs both tools; a missing one fails the test.
#include <gtest/gtest.h>

#include "tests/qrb/import_test_support.h"

namespace {

using qrb_test::Bytes;
using qrb_test::RunTool;

using qrb_test::kRecordSize;

// A command of words, "IN" and "OUT" (also at the end of a word, as in
// "PNG8:OUT") standing for the files.
using Step = std::vector<std::string>;

struct Passage {
  const char* name;
  uint32_t scale;
  std::vector<Step> steps;
};

std::string Expanded(const std::string& word, const std::string& in, const std::string& out) {
  if (word == "IN") return in;
  if (word.ends_with("OUT")) return word.substr(0, word.size() - 3) + out;
  return word;
}

// Runs a program found on PATH.
void RunStep(const Step& step, const std::string& in, const std::string& out) {
  std::vector<std::string> command = {"/usr/bin/env"};
  for (const std::string& word : step) command.push_back(Expanded(word, in, out));
  int code = qrb_test::RunProgram(command);
  ASSERT_NE(code, 127) << step[0] << " is missing: install imagemagick and optipng (./test.sh does)";
  ASSERT_EQ(code, 0) << step[0] << " failed";
}

TEST(QrbOtherTools, UneditedExportsComeBackAsTheSameRecord) {
  const std::vector<Passage> passages = {
      {"convert", 1, {{"convert", "IN", "OUT"}}},
      {"convert to PNG8", 1, {{"convert", "IN", "PNG8:OUT"}}},
      {"convert to PNG24", 1, {{"convert", "IN", "PNG24:OUT"}}},
      {"optipng", 1, {{"optipng", "-quiet", "-clobber", "-out", "OUT", "IN"}}},
      {"convert to PNG24, then optipng", 1,
       {{"convert", "IN", "PNG24:OUT"}, {"optipng", "-quiet", "-clobber", "-out", "OUT", "IN"}}},
      {"four times the size, convert to PNG8", 4, {{"convert", "IN", "PNG8:OUT"}}},
  };
  qrb_test::TempDir dir;
  ASSERT_EQ(RunTool({"sample", dir.path()}).exitCode, 0);
  const std::string sample = dir.file("Resource.qrb");
  const Bytes original = qrb_test::ReadBytes(sample);
  for (int n : {7, 50, 100}) {
    for (const Passage& passage : passages) {
      SCOPED_TRACE("picture " + std::to_string(n) + ", " + passage.name);
      std::string png = dir.file("0.png");
      ASSERT_EQ(RunTool({"export", sample, std::to_string(n), png, "--force", "--scale",
                         std::to_string(passage.scale)})
                    .exitCode,
                0);
      for (size_t i = 0; i < passage.steps.size(); ++i) {
        std::string next = dir.file(std::to_string(i + 1) + ".png");
        RunStep(passage.steps[i], png, next);
        png = next;
      }
      Bytes wiped = original;
      std::fill_n(wiped.begin() + static_cast<ptrdiff_t>(n * kRecordSize + 4), 5208, 0);
      for (bool colours : {false, true}) {
        SCOPED_TRACE(colours ? "--colours" : "picture only");
        const std::string copy = dir.file("copy.qrb");
        qrb_test::WriteBytes(copy, wiped);
        std::vector<std::string> arguments = {"import", copy, std::to_string(n), png};
        if (colours) arguments.push_back("--colours");
        auto run = RunTool(arguments);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_TRUE(qrb_test::ReadBytes(copy) == original);
      }
    }
  }
}

}  // namespace

// Helpers for the qrb tool's tests: temporary directories, files as bytes,
// running the built tool as a subprocess, and records painted pixel by pixel
// straight into their planes.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "resource/image_record.h"
#include "tests/support/planar_pixels.h"
#include "tests/support/resource_file_writer.h"
#include "tests/support/scratch_directory.h"

namespace qrb_test {

using Bytes = std::vector<uint8_t>;
using test_support::PaintPlanar;
using test_support::PlanarColour;
using test_support::ResourceFileBytes;

// A fresh directory, removed with everything in it at the end of the test.
class TempDir {
 public:
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }

 private:
  test_support::ScratchDirectory scratch_;
  std::string path_ = scratch_.Root().string();
};

Bytes ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const Bytes& bytes);
bool FileExists(const std::string& path);

// Everything under a folder: each file's path below it with its bytes, each
// folder's with none, and what each symbolic link points to.
using FolderContents = std::map<std::string, std::string>;
FolderContents ReadFolder(const std::string& path);

struct ToolRun {
  int exitCode = -1;  // 128 + the signal when a signal ended it
  std::string out;
  std::string err;
  bool timedOut = false;  // it hung and was killed
};

// Runs the built qrb with the arguments and waits for it, a minute at most.
// It starts with every signal at its default action and none blocked, as
// from a shell. With a file size limit above 0 it runs under that limit
// (RLIMIT_FSIZE), so that its writes fail part-way.
ToolRun RunTool(const std::vector<std::string>& arguments, uint64_t fileSizeLimit = 0);

// The same with standard output going to the file at stdoutPath (such as
// /dev/full); out stays empty.
ToolRun RunToolWritingTo(const std::string& stdoutPath, const std::vector<std::string>& arguments);

// Runs a program with arguments in the same way; returns its exit code (-1
// when it could not run).
int RunProgram(const std::vector<std::string>& command);

// Sets the custom colour entry's three words (stored red, blue, green).
void SetCustomWords(resource::ImageRecord& record, int entry, uint16_t red, uint16_t green,
                    uint16_t blue);

// Three records made by hand, all clean: a Norm picture of 16 colour columns
// with 16 colours that all show differently, an Over picture with a
// checkerboard and rings whose colour 10 is black like colour 0, and a Norm
// one with a diagonal over a row of all 16 colours whose colour 2 is the grey
// of colour 13. They have their own custom colours, nonzero reserved bytes
// and nonzero high bytes in their colour words.
std::vector<resource::ImageRecord> HandMadeRecords();

// count records made from the hand-made ones (the first repeated), record n
// painted all over in colour 1 + n, so that every picture is a plain block.
std::vector<resource::ImageRecord> PlainRecords(size_t count);

}  // namespace qrb_test

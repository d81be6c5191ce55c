/*
 * Runs programs as child processes for the tests, moves files in and out as bytes, and builds the
 * records the tests use. The three run functions go through Spawn, which sends output to files in
 * a temporary directory, waits up to a time limit and kills a child that overruns it. The record
 * builders paint pixels into the planes and fill the other areas with known values, and
 * PlainRecords starts from what HandMadeRecords returns.
 */
#include "tests/qrb/qrb_test_support.h"

#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>

#include "resource/image_pixels.h"
#include "tests/support/bytes.h"
#include "tests/support/child_process.h"
#include "tests/support/program_paths.h"

namespace qrb_test {

Bytes ReadBytes(const std::string& path) {
  // Opening the file first turns a missing or unreadable one into an exception, so a test cannot
  // mistake it for an empty file.
  if (!std::ifstream(path, std::ios::binary)) throw std::runtime_error("cannot read " + path);
  return test_support::ReadBytes(path);
}

void WriteBytes(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path);
}

bool FileExists(const std::string& path) { return std::filesystem::exists(path); }

FolderContents ReadFolder(const std::string& path) {
  namespace fs = std::filesystem;
  FolderContents contents;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(path)) {
    std::string name = fs::relative(entry.path(), path).string();
    // Links come first because is_regular_file and is_directory follow them: a link to a file
    // would otherwise be recorded as the file's content. A link whose target is gone is still
    // listed.
    if (entry.is_symlink()) {
      contents[name] = "link to " + fs::read_symlink(entry.path()).string();
    } else if (entry.is_regular_file()) {
      Bytes bytes = ReadBytes(entry.path().string());
      contents[name] = std::string(bytes.begin(), bytes.end());
    } else {
      contents[name] = entry.is_directory() ? "folder" : "special file";
    }
  }
  return contents;
}

namespace {

// Far longer than any run takes, even under the sanitizers: a run still
// going then is hanging.
constexpr std::chrono::seconds kRunTime(60);

std::string ReadText(const std::string& path) {
  Bytes bytes = ReadBytes(path);
  return std::string(bytes.begin(), bytes.end());
}

// Runs the command with standard output and error going to the files, in
// the test's own environment. Returns how it ended as a shell tells it:
// the exit code, or 128 + the signal.
int Spawn(const std::vector<std::string>& command, const std::string& outPath,
          const std::string& errPath, uint64_t fileSizeLimit, bool& timedOut) {
  test_support::ChildProcess child({.arguments = command,
                                    .cleanEnvironment = false,
                                    .output = outPath,
                                    .errors = errPath,
                                    .fileSizeLimit = fileSizeLimit});
  // No child was started, so there is nothing to wait for; timedOut keeps the caller's false.
  if (child.Pid() <= 0) return -1;
  const std::optional<int> ended = child.WaitForExit(kRunTime);
  timedOut = !ended;
  // The negative number signals the process group with the child's id, so helpers the child
  // started in that group end too. This needs the child to lead its own group.
  if (timedOut) ::kill(-child.Pid(), SIGKILL);
  // After the kill, Wait collects the child, whose result is then 128 + 9 = 137 if the signal
  // ended it.
  return ended ? *ended : child.Wait();
}

}  // namespace

ToolRun RunTool(const std::vector<std::string>& arguments, uint64_t fileSizeLimit) {
  TempDir capture;
  std::vector<std::string> command = {QRB_TOOL_PATH};
  command.insert(command.end(), arguments.begin(), arguments.end());
  ToolRun run;
  run.exitCode =
      Spawn(command, capture.file("out"), capture.file("err"), fileSizeLimit, run.timedOut);
  // The output must be read before returning, since capture removes its directory when it goes out
  // of scope.
  run.out = ReadText(capture.file("out"));
  run.err = ReadText(capture.file("err"));
  return run;
}

ToolRun RunToolWritingTo(const std::string& stdoutPath, const std::vector<std::string>& arguments) {
  TempDir capture;
  std::vector<std::string> command = {QRB_TOOL_PATH};
  command.insert(command.end(), arguments.begin(), arguments.end());
  ToolRun run;
  run.exitCode = Spawn(command, stdoutPath, capture.file("err"), 0, run.timedOut);
  run.err = ReadText(capture.file("err"));
  return run;
}

int RunProgram(const std::vector<std::string>& command) {
  TempDir capture;
  bool timedOut = false;
  // The program's output is discarded with the directory, and a timeout shows only through the
  // exit code.
  return Spawn(command, capture.file("out"), capture.file("err"), 0, timedOut);
}

void SetCustomWords(resource::ImageRecord& record, int entry, uint16_t red, uint16_t green,
                    uint16_t blue) {
  size_t at = resource::kCustomColoursOffset + 6 * entry;
  // The stored order differs from the parameter order. Red 0x0332, green 0x040A and blue 5 become
  // the bytes 32 03 05 00 0A 04.
  const uint16_t words[3] = {red, blue, green};
  for (int i = 0; i < 3; ++i) {
    record.bytes[at + 2 * i] = static_cast<uint8_t>(words[i] & 0xFF);
    record.bytes[at + 2 * i + 1] = static_cast<uint8_t>(words[i] >> 8);
  }
}

std::vector<resource::ImageRecord> HandMadeRecords() {
  std::vector<resource::ImageRecord> records(3);
  for (size_t n = 0; n < records.size(); ++n) {
    // Reserved areas: the two bytes after the type, the 88 after the planes
    // and the 207 at the end, all with a recognisable nonzero pattern.
    resource::ImageRecord& record = records[n];
    record.bytes[2] = static_cast<uint8_t>(0xA0 + n);
    record.bytes[3] = 0x5A;
    // Adding n makes the same position differ between records, so bytes taken from the wrong
    // record are noticed: byte 5212 is 0x84 in record 0 and 0x85 in record 1.
    for (size_t i = 5212; i < 5300; ++i) record.bytes[i] = static_cast<uint8_t>(i * 7 + n);
    for (size_t i = 5330; i < 5537; ++i) record.bytes[i] = static_cast<uint8_t>(i * 13 + n);
  }
  // 0: Norm, 16 columns of 7 pixels in colours 0 to 15, warm custom colours.
  records[0].bytes[0] = 105;
  for (int y = 0; y < 93; ++y) {
    for (int x = 0; x < 112; ++x) PaintPlanar(records[0], x, y, x / 7);
  }
  // The colour value is in the low byte. The nonzero high bytes are there so that a tool that
  // drops them on rewriting the words is caught.
  SetCustomWords(records[0], 0, 0x0100 | 63, 0x0200 | 32, 0);   // colour 8
  SetCustomWords(records[0], 1, 0x0300 | 50, 0x0400 | 10, 5);   // colour 4
  SetCustomWords(records[0], 2, 63, 63, 0x0500 | 40);           // colour 12
  SetCustomWords(records[0], 3, 12, 0, 0x0600 | 24);            // colour 2
  SetCustomWords(records[0], 4, 0x0700 | 33, 44, 55);           // colour 10
  // 1: Over, a checkerboard of 8 x 8 squares in colours 2 and 10 with rings.
  records[1].bytes[0] = 112;
  for (int y = 0; y < 93; ++y) {
    for (int x = 0; x < 112; ++x) {
      int dx = x - 56, dy = y - 46;
      // Squared distance from (56, 46) in steps of 120. Rings 0 to 7 take the odd colours 1 to 15
      // inside a radius of about 31 pixels: (86, 46) gives 900 / 120 = 7, so colour 15. The even
      // colours 2 and 10 are left to the checkerboard.
      int ring = (dx * dx + dy * dy) / 120;
      int v = ((x / 8 + y / 8) % 2 == 0) ? 2 : 10;
      if (ring < 8) v = ring * 2 + 1;
      PaintPlanar(records[1], x, y, v);
    }
  }
  SetCustomWords(records[1], 0, 10, 20, 30);
  SetCustomWords(records[1], 1, 63, 0, 0);
  SetCustomWords(records[1], 2, 0, 63, 0);
  SetCustomWords(records[1], 3, 0x1200 | 8, 8, 40);
  SetCustomWords(records[1], 4, 0, 0x0800, 0);  // black, like colour 0
  // 2: Norm, a diagonal of colour 15 over colour 9, a block of each colour.
  records[2].bytes[0] = 105;
  for (int y = 0; y < 93; ++y) {
    for (int x = 0; x < 112; ++x) {
      int v = (x + y) % 23 < 3 ? 15 : 9;
      // The bottom 13 rows override the diagonal with blocks 6 pixels wide, x = 95 giving colour
      // 15; from x = 96 on the diagonal continues.
      if (y >= 80 && x < 96) v = x / 6;
      PaintPlanar(records[2], x, y, v);
    }
  }
  SetCustomWords(records[2], 0, 0, 40, 20);
  SetCustomWords(records[2], 1, 44, 20, 60);
  SetCustomWords(records[2], 2, 60, 48, 0);
  SetCustomWords(records[2], 3, 20, 20, 20);  // the grey of colour 13
  SetCustomWords(records[2], 4, 0, 36, 60);
  return records;
}

std::vector<resource::ImageRecord> PlainRecords(size_t count) {
  std::vector<resource::ImageRecord> records = HandMadeRecords();
  records.push_back(records[0]);
  // Cuts the list or fills it with copies of record 0: a count of 2 keeps the first two, and 5
  // gives the three hand-made ones and two copies.
  records.resize(count, records[0]);
  for (size_t n = 0; n < count; ++n) {
    for (int y = 0; y < resource::kPictureHeight; ++y) {
      for (int x = 0; x < resource::kPictureWidth; ++x) {
        // Four planes hold colours 0 to 15, so a count of up to 15 gives each picture its own
        // colour, none of them 0. Type, custom colours and reserved bytes stay those of the source
        // record.
        PaintPlanar(records[n], x, y, static_cast<int>(1 + n));
      }
    }
  }
  return records;
}

}  // namespace qrb_test

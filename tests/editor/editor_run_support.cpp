#include "tests/editor/editor_run_support.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>

#include "resource/planar_codec.h"
#include "tests/support/program_paths.h"

namespace editor_test {

namespace fs = std::filesystem;

PictureColours PatternPicture(uint8_t seed) {
  PictureColours picture{};
  for (uint16_t v = 0; v < resource::kPictureHeight; ++v) {
    for (uint16_t u = 0; u < resource::kPictureWidth; ++u) {
      picture[v * resource::kPictureWidth + u] =
          static_cast<uint8_t>((u / 7 + v / 6 + seed + ((u ^ v) & 1)) % 16);
    }
  }
  return picture;
}

resource::ImageRecord MakeRecord(uint16_t pictureType, const PictureColours& picture,
                                 uint8_t seed) {
  std::mt19937 random(seed);
  resource::ImageRecord record;
  for (uint8_t& byte : record.bytes) byte = static_cast<uint8_t>(random() | 1);
  record.setPictureType(pictureType);

  resource::ImagePixels pixels;
  std::copy(picture.begin(), picture.end(), pixels.bytes.begin());
  resource::EncodePlanar(pixels, record.planes(), 0);

  for (uint8_t entry = 0; entry < resource::kCustomColourCount; ++entry) {
    for (auto word : {resource::ColourWord::Red, resource::ColourWord::Blue,
                      resource::ColourWord::Green}) {
      record.setCustomColourLevel(entry, word, static_cast<uint8_t>(random() % 64));
    }
  }
  return record;
}

std::vector<uint8_t> ReadWholeFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteResourceFile(const fs::path& path, const std::vector<resource::ImageRecord>& records) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  for (const auto& record : records) {
    out.write(reinterpret_cast<const char*>(record.bytes.data()),
              static_cast<std::streamsize>(record.bytes.size()));
  }
}

resource::ImageRecord RecordOf(const std::vector<uint8_t>& file, size_t n) {
  resource::ImageRecord record;
  const size_t start = n * resource::kImageRecordSize;
  if (file.size() >= start + resource::kImageRecordSize) {
    std::copy_n(file.begin() + static_cast<long>(start), resource::kImageRecordSize,
                record.bytes.begin());
  } else {
    ADD_FAILURE() << "the file holds no record " << n;
  }
  return record;
}

std::optional<FrameDump> ReadDump(const fs::path& path) {
  const std::vector<uint8_t> bytes = ReadWholeFile(path);
  if (bytes.size() != 64768) return std::nullopt;
  FrameDump dump;
  std::copy_n(bytes.begin(), 64000, dump.frame.begin());
  std::copy_n(bytes.begin() + 64000, 768, dump.colours.begin());
  return dump;
}

EditorRun RunEditor(const ScratchDirectory& directory, const RunOptions& options) {
  const fs::path scriptPath = directory.Path("input.txt");
  const fs::path dumpPath = directory.Path("last-frame.dump");
  const fs::path outputPath = directory.Path("stdout.txt");
  const fs::path errorsPath = directory.Path("stderr.txt");
  {
    std::ofstream script(scriptPath, std::ios::trunc);
    script << options.script;
  }
  fs::remove(dumpPath);

  std::vector<std::string> argumentText = {QRB_EDITQRB_PATH};
  argumentText.insert(argumentText.end(), options.arguments.begin(), options.arguments.end());
  std::vector<char*> argv;
  for (std::string& text : argumentText) argv.push_back(text.data());
  argv.push_back(nullptr);

  const pid_t child = fork();
  if (child == 0) {
    if (chdir(directory.Root().c_str()) != 0) _exit(126);
    const int out = open(outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = open(errorsPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0 || err < 0 || dup2(out, STDOUT_FILENO) < 0 || dup2(err, STDERR_FILENO) < 0) {
      _exit(126);
    }
    // The program meets the signals as a shell would start it.
    signal(SIGXFSZ, SIG_DFL);
    setenv("QRB_DISPLAY", "headless", 1);
    setenv("QRB_INPUT", scriptPath.c_str(), 1);
    setenv("QRB_DUMP", dumpPath.c_str(), 1);
    setenv("QRB_MAX_FRAMES", std::to_string(options.maxFrames).c_str(), 1);
    setenv("QRB_RECOVERY", options.recovery.c_str(), 1);
    if (options.mouse) {
      unsetenv("QRB_MOUSE");
    } else {
      setenv("QRB_MOUSE", "none", 1);
    }
    execv(argv[0], argv.data());
    _exit(127);
  }

  EditorRun run;
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child) {
    ADD_FAILURE() << "cannot run " << QRB_EDITQRB_PATH;
    return run;
  }
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  const std::vector<uint8_t> output = ReadWholeFile(outputPath);
  run.output.assign(output.begin(), output.end());
  const std::vector<uint8_t> errors = ReadWholeFile(errorsPath);
  run.errors.assign(errors.begin(), errors.end());
  run.dump = ReadDump(dumpPath);
  return run;
}

frame_compare::Frame WithCanvasOf(const frame_compare::Frame& around,
                                  const PictureColours& picture) {
  frame_compare::Frame expected = around;
  for (uint16_t v = 0; v < resource::kPictureHeight; ++v) {
    for (uint16_t u = 0; u < resource::kPictureWidth; ++u) {
      const uint8_t colour = picture[v * resource::kPictureWidth + u];
      const uint8_t shown = colour == 0 ? 0 : static_cast<uint8_t>(16 + colour);
      frame_compare::FillArea(expected, static_cast<uint16_t>(72 + 2 * u),
                              static_cast<uint16_t>(8 + 2 * v), static_cast<uint16_t>(73 + 2 * u),
                              static_cast<uint16_t>(9 + 2 * v), shown);
    }
  }
  return expected;
}

}  // namespace editor_test

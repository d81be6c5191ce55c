// qrb thumbnail: the picture a file manager shows for a resource file.
#include <ostream>

#include "tools/qrb/commands/command_line.h"
#include "tools/qrb/commands/commands.h"
#include "tools/qrb/drawing/thumbnail.h"
#include "tools/qrb/files/resource_contents.h"
#include "tools/qrb/png/png_file.h"
#include "tools/qrb/tool_failure.h"

namespace qrb {

namespace {

// Draws a small picture of a file's first few records for a file manager to show. Only those
// records are read, however large the file is. The canvas is written as an indexed PNG when it can
// be put in that form and as RGB otherwise.
constexpr uint32_t kDefaultSize = 128;
// The largest SIZE accepted, not the largest image made: a request above 1024 is valid and is
// passed to RenderThumbnail as it stands.
constexpr uint32_t kLargestSizeAsked = 4096;

constexpr const char* kHelp =
    "Usage: qrb thumbnail FILE OUT.png [SIZE]\n"
    "Writes OUT.png, a thumbnail of FILE (or of the Resource.qrb in the folder\n"
    "FILE) for a file manager: its first four pictures, two by two (fewer when\n"
    "it holds fewer), in the colours the editor shows, at most SIZE pixels wide\n"
    "and high (1 to 4096, default 128; more than 1024 gives 1024). A larger\n"
    "SIZE shows every pixel as a square block, a smaller one averages them.\n"
    "Only those pictures are read. A FILE without one whole picture is refused\n"
    "and no OUT.png is written. OUT.png is replaced when it is there, and\n"
    "appears whole or not at all. The desktop's thumbnailer entry runs\n"
    "\"qrb thumbnail %i %o %s\".\n";

}  // namespace

int RunThumbnail(const Words& words, std::ostream& out) {
  CommandLine line(words, {});
  if (line.wantsHelp()) {
    out << kHelp;
    return kExitOk;
  }
  line.expectPositional(2, 3);
  // SIZE is a positional word, not an option, so its presence is told by the number of words. Zero
  // is refused.
  const uint32_t size = line.positional().size() == 3
                            ? ParseNumber(line.positional()[2], 1, kLargestSizeAsked, "SIZE")
                            : kDefaultSize;
  const std::string& thumbnailPath = line.positional()[1];
  ResourceContents contents = ReadFirstRecords(line.positional()[0], kThumbnailPictures);
  // A thumbnail is a cache file: made again when lost, so not flushed.
  const OutputRules rules{.source = contents.identity, .durable = false};
  // As with sheet, the output path is judged before the missing picture, and both before anything
  // is drawn.
  RequireWritable(thumbnailPath, rules);
  // The size in the message helps to tell an empty file from one cut short within its first
  // record.
  if (contents.records.empty()) {
    throw ToolFailure(contents.path + " holds no whole picture (" +
                      std::to_string(contents.sizeInBytes) + " bytes)");
  }
  RgbCanvas thumbnail = RenderThumbnail(contents.records, size);
  // An empty result means the canvas has no indexed form, which can happen when averaging pixels
  // blends many new colours; a PNG palette holds at most 256.
  std::optional<IndexedThumbnail> indexed = AsIndexed(thumbnail);
  std::string problem =
      indexed ? WriteIndexedPng(thumbnailPath, thumbnail.width(), thumbnail.height(),
                                indexed->indices, indexed->palette, rules)
              : WriteRgbPng(thumbnailPath, thumbnail.width(), thumbnail.height(),
                            thumbnail.samples(), rules);
  if (!problem.empty()) throw ToolFailure("cannot write " + thumbnailPath + ": " + problem);
  // Success prints nothing, unlike the other commands here; out is used only for the help text.
  return kExitOk;
}

}  // namespace qrb

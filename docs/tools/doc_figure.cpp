// doc_figure IN.png OUT.png [--crop X Y WIDTH HEIGHT] [--margin LEFT TOP RIGHT BOTTOM]
//            [--scale K] [--callouts FILE]
// Makes one picture of the documentation from one shot: the crop first,
// then a white margin, then every pixel a K x K block (1 to 8, default 2),
// then the callouts. Sizes and positions are in the shot's pixels; those of
// the callouts count from the top-left corner of the cropped shot.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "callouts.h"
#include "rgb_image.h"

namespace {

constexpr doc_figure::Rgb kMarginColour{255, 255, 255};

struct Options {
  std::string input;
  std::string output;
  bool crop = false;
  uint32_t cropX = 0, cropY = 0, cropWidth = 0, cropHeight = 0;
  uint32_t marginLeft = 0, marginTop = 0, marginRight = 0, marginBottom = 0;
  uint32_t scale = 2;
  std::string callouts;
};

// Accepts a whole decimal number up to 100000 and leaves the value alone on failure. Text after
// the digits fails, as does an empty argument; "-1" wraps to a huge number and fails on the limit.
// That limit also keeps later sums of two values within 32 bits.
bool ToNumber(const char* text, uint32_t& value) {
  char* end = nullptr;
  const unsigned long number = std::strtoul(text, &end, 10);
  if (end == text || *end != '\0' || number > 100000) return false;
  value = static_cast<uint32_t>(number);
  return true;
}

bool ParseOptions(int argc, char** argv, Options& options) {
  if (argc < 3) return false;
  options.input = argv[1];
  options.output = argv[2];
  // Each branch moves past its own values, and the loop's step passes the option's name. An option
  // with too few values after it matches no branch and ends in the final else as a usage error.
  // When an option is repeated, the last one counts.
  for (int i = 3; i < argc; ++i) {
    const std::string option = argv[i];
    if (option == "--crop" && i + 4 < argc) {
      options.crop = ToNumber(argv[i + 1], options.cropX) && ToNumber(argv[i + 2], options.cropY) &&
                     ToNumber(argv[i + 3], options.cropWidth) &&
                     ToNumber(argv[i + 4], options.cropHeight);
      // The flag is false here if any of the four numbers failed to parse, so one test covers bad
      // numbers and empty crops.
      if (!options.crop || options.cropWidth == 0 || options.cropHeight == 0) return false;
      i += 4;
    } else if (option == "--margin" && i + 4 < argc) {
      if (!ToNumber(argv[i + 1], options.marginLeft) || !ToNumber(argv[i + 2], options.marginTop) ||
          !ToNumber(argv[i + 3], options.marginRight) ||
          !ToNumber(argv[i + 4], options.marginBottom)) {
        return false;
      }
      i += 4;
    } else if (option == "--scale" && i + 1 < argc) {
      // The index moves inside the call, so the value is consumed even though only one of the
      // three tests may run.
      if (!ToNumber(argv[++i], options.scale) || options.scale < 1 || options.scale > 8) {
        return false;
      }
    } else if (option == "--callouts" && i + 1 < argc) {
      options.callouts = argv[++i];
    } else {
      return false;
    }
  }
  return true;
}

int Fail(const std::string& reason) {
  std::fprintf(stderr, "doc_figure: %s\n", reason.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, options)) {
    return Fail(
        "usage: doc_figure IN.png OUT.png [--crop X Y WIDTH HEIGHT] "
        "[--margin LEFT TOP RIGHT BOTTOM] [--scale K] [--callouts FILE]");
  }
  doc_figure::RgbImage shot;
  if (std::string reason = doc_figure::ReadPng(options.input, shot); !reason.empty()) {
    return Fail(reason);
  }
  if (options.crop) {
    // Touching the edge is allowed: x 10 with width 90 fits a shot 100 wide, and width 91 does
    // not.
    if (options.cropX + options.cropWidth > shot.width ||
        options.cropY + options.cropHeight > shot.height) {
      return Fail(options.input + ": the crop reaches outside the shot");
    }
    shot = doc_figure::Crop(shot, options.cropX, options.cropY, options.cropWidth,
                            options.cropHeight);
  }
  // Added before enlarging, so the margin grows with the shot: 20 at scale 2 becomes 40 figure
  // pixels.
  shot = doc_figure::AddMargin(shot, options.marginLeft, options.marginTop, options.marginRight,
                               options.marginBottom, kMarginColour);
  doc_figure::RgbImage figure = doc_figure::Enlarge(shot, options.scale);
  if (!options.callouts.empty()) {
    std::vector<doc_figure::Callout> callouts;
    if (std::string reason = doc_figure::ReadCallouts(options.callouts, callouts);
        !reason.empty()) {
      return Fail(reason);
    }
    // The left and top margins are the origin because the cropped shot's first pixel lies just
    // inside them. The option limits keep all three casts in range.
    const doc_figure::Placement placement{static_cast<int32_t>(options.marginLeft),
                                          static_cast<int32_t>(options.marginTop),
                                          static_cast<int32_t>(options.scale)};
    doc_figure::DrawCallouts(figure, placement, callouts);
  }
  // The output is written only here, so a bad crop or callouts file stops the run before the
  // output is touched.
  if (std::string reason = doc_figure::WritePng(options.output, figure); !reason.empty()) {
    return Fail(reason);
  }
  return 0;
}

// What the page's Recover shows of the recovery folder, read by the keeping
// code itself and drawn as `qrb export` draws a picture; the page only
// shows it. Each call reads or answers about the folder read last.
#include <emscripten.h>

#include <array>
#include <string>
#include <vector>

#include "resource/recovery/kept_pictures.h"
#include "tools/qrb/colours/picture_colours.h"

namespace {

std::vector<resource::KeptPicture> kept;
std::string problem;
std::string fields;
std::array<uint8_t, resource::kPicturePixels * 3> rgb{};

bool Known(int n) { return n >= 0 && static_cast<size_t>(n) < kept.size(); }

}  // namespace

extern "C" {

// Reads the folder, oldest first; the number of kept pictures, or -1 when
// it cannot be read (qrb_kept_problem says why).
EMSCRIPTEN_KEEPALIVE int qrb_kept_read(const char* folder) {
  kept.clear();
  problem.clear();
  if (auto why = resource::ReadKeptPictures(folder, kept)) {
    problem = *why;
    kept.clear();
    return -1;
  }
  return static_cast<int>(kept.size());
}

EMSCRIPTEN_KEEPALIVE const char* qrb_kept_problem() { return problem.c_str(); }

// Kept picture n's index line, tab-separated: indexed (1 or 0), time,
// picture number (empty when unknown), cause, standing (1 when a run keeps
// it as its unsaved picture), then the source file, which may hold tabs.
EMSCRIPTEN_KEEPALIVE const char* qrb_kept_fields(int n) {
  fields.clear();
  if (!Known(n)) return fields.c_str();
  const resource::KeptPicture& picture = kept[static_cast<size_t>(n)];
  fields = std::string(picture.indexed ? "1" : "0") + '\t' + picture.time + '\t' +
           (picture.picture ? std::to_string(*picture.picture) : std::string()) + '\t' +
           picture.cause + '\t' + (picture.run.empty() ? "0" : "1") + '\t' +
           picture.source;
  return fields.c_str();
}

// Its record, 5,537 bytes exactly as a save would have written it.
EMSCRIPTEN_KEEPALIVE const uint8_t* qrb_kept_record(int n) {
  return Known(n) ? kept[static_cast<size_t>(n)].record.bytes.data() : nullptr;
}

// Its picture, 112 x 93 red, green, blue bytes: the colours `qrb export`
// gives it.
EMSCRIPTEN_KEEPALIVE const uint8_t* qrb_kept_rgb(int n) {
  if (!Known(n)) return nullptr;
  const resource::ImageRecord& record = kept[static_cast<size_t>(n)].record;
  const resource::ImagePixels indices = qrb::PictureColourIndices(record);
  const auto colours = qrb::ShownColours(record);
  for (size_t i = 0; i < resource::kPicturePixels; ++i) {
    const qrb::Rgb8 colour = colours[indices.bytes[i]];
    rgb[i * 3] = colour.red;
    rgb[i * 3 + 1] = colour.green;
    rgb[i * 3 + 2] = colour.blue;
  }
  return rgb.data();
}

// Takes kept picture n, as read last, out of the folder; true when it is
// gone (qrb_kept_problem says why not).
EMSCRIPTEN_KEEPALIVE int qrb_kept_drop(const char* folder, int n) {
  problem.clear();
  if (!Known(n)) return 0;
  if (auto why = resource::DropKeptPicture(folder, static_cast<size_t>(n),
                                           kept[static_cast<size_t>(n)].record)) {
    problem = *why;
    return 0;
  }
  return 1;
}

// Turns standing entry n, as read last, into an ordinary kept picture:
// the run that kept it is gone. True when it is done.
EMSCRIPTEN_KEEPALIVE int qrb_kept_settle(const char* folder, int n) {
  problem.clear();
  if (!Known(n) || kept[static_cast<size_t>(n)].run.empty()) return 0;
  if (auto why = resource::SettleStanding(folder, kept[static_cast<size_t>(n)])) {
    problem = *why;
    return 0;
  }
  return 1;
}

}  // extern "C"

/*
 * Builds the frames and colour tables that the viewer's tests compare against. The still picture
 * and the colours are computed directly from the record bytes, while the exploded screens start
 * from such a still picture and run the viewer's own explosion over it on a headless machine.
 */
#include "expected_screen.h"

#include <algorithm>
#include <fstream>
#include <string>

#include "fixture_file.h"
#include "platform/machine/machine.h"
#include "platform/pc/display.h"
#include "resource/record_colours.h"
#include "tests/support/planar_pixels.h"
#include "viewer/explosion.h"

namespace viewer_test {

namespace {

// Three bytes per entry, each cut to the six bits of a VGA level: 200 is stored as 200 & 63 = 8.
void SetEntry(ColourTable& table, uint16_t index, uint8_t red, uint8_t green, uint8_t blue) {
  table[index * 3u] = red & 63;
  table[index * 3u + 1] = green & 63;
  table[index * 3u + 2] = blue & 63;
}

void SetCustomColours(ColourTable& table, const resource::ImageRecord& record, uint16_t base) {
  using resource::ColourWord;
  for (uint8_t e = 0; e < resource::kCustomColourCount; ++e) {
    // Stored as red, blue, green words; only their low bytes count.
    const uint16_t at = resource::kCustomColoursOffset + e * resource::kCustomColourEntrySize;
    SetEntry(table, resource::CustomColourSlots[e] + base, record.bytes[at], record.bytes[at + 4],
             record.bytes[at + 2]);
  }
}

}  // namespace

Frame PictureScreen(const resource::ImageRecord& picture) {
  Frame frame = frame_compare::FilledFrame(0);
  for (uint16_t r = 0; r < 123; ++r) {
    for (uint16_t k = 0; k < 149; ++k) {
      // Multiplying before dividing keeps the scaling exact: screen columns 0 to 4 show picture
      // columns 0, 0, 1, 2 and 3, and the last row, 122, shows 195 * 122 / 256 = 92.
      const uint8_t colour = test_support::PlanarColour(picture, 3 * k / 4, 195 * r / 256);
      frame[(39u + r) * 320u + 86u + k] = static_cast<uint8_t>(colour + 32);
    }
  }
  return frame;
}

ColourTable ShowColours(const resource::ImageRecord& sprite, const resource::ImageRecord& picture) {
  ColourTable table{};
  for (uint16_t i = 0; i < 256; ++i) {
    const resource::StoredColour& colour = resource::DefaultPalette[i % 16];
    SetEntry(table, i, colour.red, colour.green, colour.blue);
  }
  // The custom colours must follow the default fill, which would otherwise overwrite them.
  SetCustomColours(table, sprite, 0);
  SetCustomColours(table, picture, 32);
  return table;
}

Frame ExplodedScreens(const std::vector<resource::ImageRecord>& pictures,
                      const resource::ImageRecord& sprite) {
  platform::MachineSettings settings;
  settings.display = platform::DisplayKind::Headless;
  platform::StartMachine(settings, {}, "viewer test");
  // Base 0 keeps the sprite's colour 0 at 0, the value the explosion treats as transparent.
  const resource::ImagePixels spritePixels = PixelsWithBase(sprite, 0);
  uint8_t* const segment = platform::VideoSegment();
  for (const resource::ImageRecord& picture : pictures) {
    const Frame start = PictureScreen(picture);
    // The whole frame is replaced, but the random sequence runs on, so the result depends on every
    // picture before the last and on their order.
    std::copy(start.begin(), start.end(), segment);
    viewer::Explode(spritePixels);
  }
  return frame_compare::CopyFrame(segment);
}

}  // namespace viewer_test

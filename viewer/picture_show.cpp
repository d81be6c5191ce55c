#include "viewer/picture_show.h"

#include "graphics/frame.h"
#include <string>

#include "platform/machine/window_title.h"
#include "platform/pc/runtime.h"
#include "resource/image_pixels.h"
#include "resource/image_record.h"
#include "resource/planar_codec.h"
#include "resource/record_colours.h"
#include "toolkit/keyboard_input.h"
#include "viewer/command_line.h"
#include "viewer/explosion.h"
#include "viewer/title_screen.h"

namespace viewer {

namespace {

// Everything the show keeps from one picture to the next. A read that finds
// no whole record leaves the rest of its record buffer as the previous
// picture left it; nothing writes the spare rows of the pixel show.
struct ShowState {
  resource::ImageRecord spriteRecord;
  resource::ImageRecord pictureRecord;
  resource::ImagePixels spriteBuffer;
  resource::ImagePixels pictureBuffer;
  uint16_t pictureNumber = 0;
  uint16_t sequenceNumber = 0;
};

bool HoldsWholeRecord(const resource::ResourceFile& file, uint32_t n) {
  return n < file.WholeRecords();
}

void CheckInputOutput(resource::ResourceFile& file) {
  const uint16_t error = file.TakeError();
  if (error != 0) {
    platform::RunTimeError(error);
  }
}

void ReadSprite(resource::ResourceFile& file, ShowState& show) {
  resource::SeekImageRecord(file, kSpriteRecord);
  CheckInputOutput(file);
  file.Read(show.spriteRecord.bytes.data());
  // A file without a whole sprite record still shows its pictures: what the
  // read brought is the sprite, and its read error is no failure of the show.
  if (!HoldsWholeRecord(file, kSpriteRecord)) {
    file.TakeError();
  }
  resource::DecodePlanarOffset(show.spriteRecord.planes(), show.spriteBuffer, kSpriteBase);
}

void ReadPicture(resource::ResourceFile& file, ShowState& show) {
  resource::ReadImageRecord(file, show.pictureRecord, show.pictureNumber);
  resource::DecodePlanarOffset(show.pictureRecord.planes(), show.pictureBuffer, kPictureBase);
}

void SetRecordColours(const resource::ImageRecord& record, uint8_t base) {
  using resource::ColourWord;
  for (uint8_t e = 0; e < resource::kCustomColourCount; ++e) {
    graphics::SetColour(static_cast<uint8_t>(resource::CustomColourSlots[e] + base),
                        record.customColourLevel(e, ColourWord::Red),
                        record.customColourLevel(e, ColourWord::Green),
                        record.customColourLevel(e, ColourWord::Blue));
  }
}

// Every entry from the default palette, then each record's five colours.
void LoadColourTable(const ShowState& show) {
  for (uint16_t i = 0; i < 256; ++i) {
    const resource::StoredColour& colour = resource::DefaultPalette[i % 16];
    graphics::SetColour(static_cast<uint8_t>(i), colour.red, colour.green, colour.blue);
  }
  SetRecordColours(show.spriteRecord, kSpriteBase);
  SetRecordColours(show.pictureRecord, kPictureBase);
}

// The window's title names the picture being shown.
void ShowPictureInTitle(uint16_t pictureNumber) {
  platform::SetWindowTitle("Kaboomer - picture " + std::to_string(pictureNumber));
}

}  // namespace

void ShowPictures(resource::ResourceFile& file, const ShowChoice& choice) {
  ShowState show;
  show.pictureNumber = choice.pictureNumber;
  for (;;) {
    if (!choice.singlePicture) {
      show.pictureNumber = show.sequenceNumber;
    }
    ReadSprite(file, show);
    ReadPicture(file, show);
    ShowPictureInTitle(show.pictureNumber);

    graphics::WaitRetrace();
    graphics::SetGraphicsMode();
    ShowCreditsScreen();
    graphics::SetGraphicsMode();
    LoadColourTable(show);
    DrawCentredScaled(show.pictureBuffer, 160, 100, 149, 122, resource::kPictureWidth,
                      resource::kPictureHeight, 0, false);

    if (toolkit::KeyPressed()) {
      return;
    }
    graphics::WaitRetraces(kPauseRetraces);
    Explode(show.spriteBuffer);
    if (toolkit::KeyPressed()) {
      return;
    }
    graphics::WaitRetraces(kPauseRetraces);

    if (choice.singlePicture || show.sequenceNumber == kLastPicture ||
        !HoldsWholeRecord(file, show.sequenceNumber + 1u)) {
      return;
    }
    ++show.sequenceNumber;
  }
}

}  // namespace viewer

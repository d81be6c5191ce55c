// The show: for one picture, or for every picture in turn, the credits
// screen, the picture drawn large in the middle and the explosion over it.
#pragma once

#include <cstdint>

#include "resource/resource_file.h"

namespace viewer {

// The record that holds the explosion sprite.
inline constexpr uint16_t kSpriteRecord = 50;
// Retraces of the pauses before and after the explosion.
inline constexpr uint16_t kPauseRetraces = 60;
// Colour-table entries where the sprite's and the picture's colours start.
inline constexpr uint8_t kSpriteBase = 0;
inline constexpr uint8_t kPictureBase = 32;

struct ShowChoice {
  bool singlePicture = false;  // only pictureNumber, else 0 to 150 in turn
  uint16_t pictureNumber = 0;
};

// Plays the show from the open file and returns when it is over: after a key
// seen before or after an explosion (the key still waiting), after the single
// picture, or after the last picture of the sequence. The sequence ends at
// 150, or earlier after the last picture the file holds whole. Leaves the
// screen in the graphics mode. An I/O error found at the check after
// positioning at the sprite record ends the program with the run-time error
// report.
void ShowPictures(resource::ResourceFile& file, const ShowChoice& choice);

}  // namespace viewer

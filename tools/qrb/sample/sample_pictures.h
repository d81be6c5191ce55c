// The sample resource file: 151 pictures drawn by code, different on every
// record and the same on every run. Record 50 is the viewer's explosion.
#pragma once

#include <cstdint>
#include <vector>

#include "resource/image_record.h"

namespace qrb::sample {

inline constexpr uint16_t kSamplePictures = 151;
inline constexpr uint16_t kExplosionPicture = 50;

resource::ImageRecord SamplePicture(uint16_t n);
std::vector<resource::ImageRecord> SamplePictures();

}  // namespace qrb::sample

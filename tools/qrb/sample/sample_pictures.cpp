#include "tools/qrb/sample/sample_pictures.h"

#include <array>

#include "tools/qrb/sample/picture_canvas.h"
#include "tools/qrb/sample/scene_random.h"
#include "tools/qrb/sample/scenes.h"

namespace qrb::sample {

namespace {

using DrawScene = void (*)(PictureCanvas&, SceneRandom&);

constexpr std::array<DrawScene, 11> kScenes = {
    DrawCountryside, DrawSunsetSea, DrawNightCity, DrawMountainLake, DrawPortrait, DrawSpace,
    DrawPattern,     DrawGarden,    DrawDesert,    DrawUnderwater,   DrawWinter,
};

// Every eighth picture is an overlay, so both types are there to see.
bool IsOverlay(uint16_t n) { return n % 8 == 5; }

}  // namespace

resource::ImageRecord SamplePicture(uint16_t n) {
  PictureCanvas canvas;
  SceneRandom random(n);
  if (n == kExplosionPicture) {
    // No number on the sprite: it would show in every explosion.
    DrawFireball(canvas, random);
    return canvas.toRecord(resource::kNormalPicture);
  }
  kScenes[n % kScenes.size()](canvas, random);
  canvas.drawNumberLabel(n);
  return canvas.toRecord(IsOverlay(n) ? resource::kOverlayPicture : resource::kNormalPicture);
}

std::vector<resource::ImageRecord> SamplePictures() {
  std::vector<resource::ImageRecord> records;
  for (uint16_t n = 0; n < kSamplePictures; ++n) records.push_back(SamplePicture(n));
  return records;
}

}  // namespace qrb::sample

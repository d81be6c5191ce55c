// One explosion of the first picture, the 73 steps that the start-up seed
// gives, on the headless machine, whose retrace waits only move a virtual
// clock; beside it the cost of those waits alone. Then the explosion over a
// picture as the show plays it, with and without a recording of every
// retrace: their difference is what recording costs.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdint>
#include <string>

#include "graphics/frame.h"
#include "platform/machine/machine.h"
#include "platform/pc/display.h"
#include "platform/pc/random.h"
#include "resource/image_pixels.h"
#include "resource/planar_codec.h"
#include "tools/qrb/sample/sample_pictures.h"
#include "viewer/explosion.h"
#include "viewer/picture_show.h"

namespace {

// Two retraces a step.
constexpr uint16_t kRetracesPerExplosion = 2 * 73;

// A headless machine that never reaches its frame limit, however long the
// benchmark runs.
void StartHeadless(const std::string& recordPath = {}) {
  platform::MachineSettings settings;
  settings.display = platform::DisplayKind::Headless;
  settings.maxFrames = UINT32_MAX;
  settings.recordPath = recordPath;
  platform::StartMachine(settings, {}, "explosion bench");
  platform::SetVideoMode(platform::VideoMode::Graphics);
}

// A sample picture decoded as the viewer decodes it, its colours at base.
resource::ImagePixels SamplePixels(uint16_t n, uint8_t base) {
  const resource::ImageRecord record = qrb::sample::SamplePicture(n);
  resource::ImagePixels pixels;
  resource::DecodePlanarOffset(record.planes(), pixels, base);
  return pixels;
}

// The sample's explosion sprite.
resource::ImagePixels SampleSprite() { return SamplePixels(qrb::sample::kExplosionPicture, 0); }

class StepCounter final : public viewer::ExplosionObserver {
 public:
  void StepDone(const viewer::ExplosionStep&) override { ++steps; }
  uint32_t steps = 0;
};

void BM_Explode(benchmark::State& state) {
  StartHeadless();
  const resource::ImagePixels sprite = SampleSprite();
  StepCounter counter;
  viewer::Explode(sprite, &counter);
  for (auto _ : state) {
    platform::SetRandomSeed(0);
    viewer::Explode(sprite);
    benchmark::ClobberMemory();
  }
  state.counters["steps"] = counter.steps;
  platform::ResetMachine();
}
BENCHMARK(BM_Explode)->Unit(benchmark::kMicrosecond);

// The waits of one explosion without its drawing.
void BM_ExplosionRetraceWaits(benchmark::State& state) {
  StartHeadless();
  for (auto _ : state) {
    for (uint16_t i = 0; i < kRetracesPerExplosion; ++i) graphics::WaitRetrace();
  }
  platform::ResetMachine();
}
BENCHMARK(BM_ExplosionRetraceWaits)->Unit(benchmark::kMicrosecond);

// The show's picture 34, drawn as the viewer draws it, then its explosion;
// with a file, every retrace of it recorded there.
void ShowExplosion(benchmark::State& state, const std::string& recordPath) {
  StartHeadless(recordPath);
  const resource::ImagePixels sprite = SampleSprite();
  const resource::ImagePixels picture = SamplePixels(34, viewer::kPictureBase);
  for (auto _ : state) {
    platform::SetRandomSeed(0);
    viewer::DrawCentredScaled(picture, 160, 100, 149, 122, resource::kPictureWidth,
                              resource::kPictureHeight, 0, false);
    viewer::Explode(sprite);
    benchmark::ClobberMemory();
  }
  platform::ResetMachine();
}

void BM_ShowExplosion(benchmark::State& state) { ShowExplosion(state, {}); }
BENCHMARK(BM_ShowExplosion)->Unit(benchmark::kMicrosecond);

void BM_ShowExplosionRecorded(benchmark::State& state) {
  char path[] = "/tmp/qrb-bench-recording-XXXXXX";
  const int descriptor = ::mkstemp(path);
  if (descriptor < 0) {
    state.SkipWithError("no file to record into");
    return;
  }
  ::close(descriptor);
  ShowExplosion(state, path);
  ::unlink(path);
}
BENCHMARK(BM_ShowExplosionRecorded)->Unit(benchmark::kMicrosecond);

}  // namespace

// One explosion of the first picture, the 73 steps that the start-up seed
// gives, on the headless machine, whose retrace waits only move a virtual
// clock; beside it the cost of those waits alone.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "graphics/frame.h"
#include "platform/display.h"
#include "platform/machine.h"
#include "platform/random.h"
#include "resource/image_pixels.h"
#include "resource/planar_codec.h"
#include "tools/qrb/sample/sample_pictures.h"
#include "viewer/explosion.h"

namespace {

// Two retraces a step.
constexpr uint16_t kRetracesPerExplosion = 2 * 73;

// A headless machine that never reaches its frame limit, however long the
// benchmark runs.
void StartHeadless() {
  platform::MachineSettings settings;
  settings.display = platform::DisplayKind::Headless;
  settings.maxFrames = UINT32_MAX;
  platform::StartMachine(settings, {}, "explosion bench");
  platform::SetVideoMode(platform::VideoMode::Graphics);
}

// The sample's explosion sprite, decoded as the viewer decodes it.
resource::ImagePixels SampleSprite() {
  const resource::ImageRecord record = qrb::sample::SamplePicture(qrb::sample::kExplosionPicture);
  resource::ImagePixels sprite;
  resource::DecodePlanarOffset(record.planes(), sprite, 0);
  return sprite;
}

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

}  // namespace

// The check for unsaved changes that the title's mark and the keeping of
// discarded pictures make after every code of the main loop but the idle
// ones: the canvas grabbed and encoded as a save would, the custom colours
// read back, and the record set against the one in the file. One dot
// differs, so the comparison runs to its first difference and not further.
#include <benchmark/benchmark.h>

#include "editor/editor_state.h"
#include "editor/unsaved_changes.h"
#include "graphics/frame.h"

namespace {

void BM_UnsavedChangeCheck(benchmark::State& state) {
  uint8_t* const dot = graphics::ScreenFrame() + 320 * 193 + 295;
  *dot = 0;
  editor::NoteRecordInFile();
  *dot = 27;
  for (auto _ : state) {
    benchmark::DoNotOptimize(editor::UnsavedRecord());
  }
  if (!editor::UnsavedRecord()) state.SkipWithError("the dot was not seen as a change");
  editor::ResetEditorState();
}
BENCHMARK(BM_UnsavedChangeCheck)->Unit(benchmark::kMicrosecond);

}  // namespace

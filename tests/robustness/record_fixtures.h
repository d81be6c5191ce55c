// Resource files for the robustness runs, and the checks of what a run may
// have done to one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace robustness {

// The 151 sample pictures, with the bytes no program interprets (the
// reserved areas and the high bytes of the colour words) filled with noise,
// so that a save which failed to carry them over shows.
std::vector<uint8_t> NoisySampleFile();

// Empty when `now` could have come from `before` through the editor's saves
// of whole records of pictures 0 to 150; otherwise what is wrong. A saved
// record keeps everything but its planes, the low bytes of its colour words
// and a type word of 105 or 112.
std::string SavesOnlyChanged(const std::vector<uint8_t>& before, const std::vector<uint8_t>& now);

}  // namespace robustness

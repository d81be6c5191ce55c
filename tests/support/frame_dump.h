// A frame dump as the harness writes it: the 320 x 200 frame, one byte a
// pixel, then the colour table of 256 red, green, blue levels (0 to 63).
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "tests/support/bytes.h"
#include "tests/support/frame_compare.h"

namespace test_support {

using ColourTable = std::array<uint8_t, 768>;

struct FrameDump {
  frame_compare::Frame frame{};
  ColourTable colours{};

  std::array<uint8_t, 3> Colour(uint8_t index) const {
    return {colours[3 * index], colours[3 * index + 1], colours[3 * index + 2]};
  }
};

// The dump held in the bytes; none when they are not one dump's size.
inline std::optional<FrameDump> DumpOf(const std::vector<uint8_t>& bytes) {
  FrameDump dump;
  if (bytes.size() != dump.frame.size() + dump.colours.size()) return std::nullopt;
  std::copy_n(bytes.begin(), dump.frame.size(), dump.frame.begin());
  std::copy(bytes.begin() + static_cast<long>(dump.frame.size()), bytes.end(),
            dump.colours.begin());
  return dump;
}

// The dump in the file; none when it cannot be read or is no dump.
inline std::optional<FrameDump> ReadDump(const std::filesystem::path& path) {
  return DumpOf(ReadBytes(path));
}

}  // namespace test_support

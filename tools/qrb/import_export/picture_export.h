// One record's picture as an indexed PNG: its 16 palette entries are the
// colours the editor shows, each pixel the index of its colour, every
// picture pixel a scale x scale block.
#pragma once

#include <cstdint>
#include <string>

#include "resource/image_record.h"
#include "tools/qrb/files/output_file.h"

namespace qrb {

inline constexpr uint32_t kMaxScale = 16;

// Writes the PNG under the rules (files/output_file.h). Throws a ToolFailure
// naming the path when it cannot be written.
void ExportPicture(const resource::ImageRecord& record, uint32_t scale, const std::string& path,
                   const OutputRules& rules);

}  // namespace qrb

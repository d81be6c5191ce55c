/*
 * Writes a record's colour indices, enlarged, with the shown colours as the palette in the same
 * order, so that an import can take the indices back unchanged. A failure comes back from the PNG
 * writer as text and becomes a ToolFailure here.
 */
#include "tools/qrb/import_export/picture_export.h"

#include <vector>

#include "tools/qrb/colours/picture_colours.h"
#include "tools/qrb/png/png_file.h"
#include "tools/qrb/tool_failure.h"

namespace qrb {

void ExportPicture(const resource::ImageRecord& record, uint32_t scale, const std::string& path,
                   const OutputRules& rules) {
  resource::ImagePixels colours = PictureColourIndices(record);
  const uint32_t width = uint32_t{resource::kPictureWidth} * scale;
  const uint32_t height = uint32_t{resource::kPictureHeight} * scale;
  std::vector<uint8_t> indices(size_t{width} * height);
  for (uint32_t y = 0; y < height; ++y) {
    for (uint32_t x = 0; x < width; ++x) {
      // Dividing by the scale repeats each picture pixel: at scale 3, columns 3 to 5 read picture
      // column 1.
      indices[size_t{y} * width + x] =
          colours.bytes[(y / scale) * resource::kPictureWidth + x / scale];
    }
  }
  auto palette = ShownColours(record);
  std::string problem = WriteIndexedPng(path, width, height, indices, palette, rules);
  if (!problem.empty()) throw ToolFailure("cannot write " + path + ": " + problem);
}

}  // namespace qrb

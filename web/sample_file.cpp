// The sample file made in the page, by the same code as `qrb sample`: the
// page calls this on a first visit and when the person resets to it.
#include <emscripten.h>

#include <cstdio>

#include "tools/qrb/sample/sample_pictures.h"

// Writes the 151 sample records to a new file at path; true when it is
// written whole.
extern "C" EMSCRIPTEN_KEEPALIVE int qrb_make_sample(const char* path) {
  std::FILE* file = std::fopen(path, "wb");
  if (file == nullptr) return 0;
  bool written = true;
  for (const resource::ImageRecord& record : qrb::sample::SamplePictures()) {
    written = written && std::fwrite(record.bytes.data(), 1, record.bytes.size(), file) ==
                             record.bytes.size();
  }
  return std::fclose(file) == 0 && written;
}

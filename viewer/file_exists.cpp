/*
 * Probes for the file by opening it: a failed open, whatever the reason, counts as absent, and a
 * successful one is closed at once.
 */
#include "viewer/file_exists.h"

#include "platform/files/record_file.h"

namespace viewer {

namespace {

constexpr uint16_t kProbeRecordSize = 128;

}  // namespace

bool FileExists(const platform::CountedString& name) {
  platform::RecordFile probe;
  if (!probe.Open(name.View(), kProbeRecordSize, platform::FileAccess::ReadOnly)) {
    return false;
  }
  probe.Close();
  return true;
}

}  // namespace viewer

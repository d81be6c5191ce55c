// Placeholder until the SDL window lands: no screen can be opened.
#include "platform/backend.h"

namespace platform::detail {

std::unique_ptr<DisplayBackend> MakeWindowBackend(uint16_t) { return nullptr; }

}  // namespace platform::detail

#include "toolkit/control.h"

#include "graphics/fonts.h"

namespace toolkit {


}  // namespace toolkit

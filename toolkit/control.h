// The widget record of the toolkit (control_record.h) with the state every
// control shares: the look settings, the active control and the current
// list, which live in toolkit_state.h.
#pragma once

#include "toolkit/control_record.h"
#include "toolkit/toolkit_state.h"

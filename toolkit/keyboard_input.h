// The programs' keyboard: BIOS keys read one byte at a time, so that an
// extended key (arrows, Home, End, Ins, Del, function keys) arrives as two
// successive bytes, 0 and then its scan code.
#pragma once

#include <cstdint>

namespace toolkit {

// Returns the next key byte. A scan code held back from an extended key comes
// first; otherwise waits for a BIOS key and returns its character, holding
// the scan code back when the character is 0.
uint8_t ReadKey();

// True when ReadKey would return without waiting. Removes nothing.
bool KeyPressed();

// The scan code held back for the next ReadKey, 0 when none is.
uint8_t PendingScanCode();

}  // namespace toolkit

// The text in the window's title bar. A program may change it at any time;
// the machine keeps it, shows it in the window when there is one, and a
// script's `title` command can write it out.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// Until a program sets one, the title is the program's name.
void SetWindowTitle(std::string_view title);
const std::string& WindowTitle();

// Writes the title and a line end to the file, replacing what was there.
bool WriteWindowTitle(const std::string& path);

}  // namespace platform

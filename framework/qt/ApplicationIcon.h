#pragma once
#include <string>
#include <vector>

// The icon the desktop shows for every window of the program (task bar,
// window list, Alt+Tab): one picture file per size. Files that cannot be read
// are left out; with none, windows keep the desktop's generic icon. Needs
// the desktop backend made first.
void SetApplicationIcon(const std::vector<std::string>& files);

#pragma once
#include <cstddef>
#include <string>

#include "framework/FolderItem.h"

// The program's short name: its executable's, the prefix of its reports and
// the name of its commands' and resources' folders (libexec/tintbeacon,
// share/tintbeacon).
inline constexpr const char* AppName = "tintbeacon";
// The application's reverse-domain identifier; it names the preferences and
// work folders.
inline constexpr const char* AppIdentifier = "org.tintbeacon.Tintbeacon";
// The file in the work folder that holds the latest capture.
inline constexpr const char* CaptureFileName = "capture-square";
// The preferences file inside PrefFolder().
inline constexpr const char* PrefFileName = "Tintbeacon.pref";
// The longest line of PrefFile that is kept: its nine lines are far
// shorter, and a longer line is damaged.
inline constexpr size_t PrefFileMaxLineBytes = 4096;
// The most of PrefFile that is read at all: a long line is passed over to
// its end, so the lines after it still read, but no file costs more.
inline constexpr size_t PrefFileMaxBytes = 16 * 1024 * 1024;

// The private work folder: AppIdentifier + ".work" in the user's temporary
// folder, whether or not it exists. When something else is in its place (a
// link, a file, a folder the user cannot enter or does not own), that is
// reported once and a folder of the program's own, made beside it and
// removed when the program ends, serves for the rest of the run. nullptr
// when there is no temporary folder or no such folder can be made.
fw::FolderItemPtr WorkFolder();
// The preferences folder: AppIdentifier + ".prefs" in the user's preferences
// folder, whether or not it exists; nullptr when there is no such folder.
fw::FolderItemPtr PrefFolder();

// The app and picker tests stand in for the program: under its name they
// find its resources in the build tree as it does (share/tintbeacon beside
// bin), and their reports carry its prefix.
#include "app/AppIdentifier.h"
#include "framework/ProgramName.h"

namespace {

[[maybe_unused]] const bool kNamed = (fw::SetProgramName(AppName), true);

}  // namespace

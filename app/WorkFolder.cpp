// The work folder the capture writes into and Close clears out.
#include <string>

#include "AppIdentifier.h"
#include "framework/Diagnostics.h"
#include "framework/Exceptions.h"

namespace {

// The folder that serves in place of an unusable work folder for the rest
// of the run, and the path of the folder it replaces.
struct StandIn {
  std::string replaces;
  fw::FolderItemPtr folder;
};

StandIn& TheStandIn() {
  static StandIn standIn;
  return standIn;
}

std::string WhyUnusable(const fw::FolderItem& folder) {
  if (folder.Alias()) return "is a link";
  if (!folder.Directory()) return "is not a folder";
  return "is not a folder the user owns and may enter and write in";
}

}  // namespace

fw::FolderItemPtr WorkFolder() {
  fw::FolderItemPtr temporary = fw::SpecialFolder::Temporary();
  if (!temporary) return nullptr;
  fw::FolderItemPtr work = temporary->Child(std::string(AppIdentifier) + ".work");
  // A missing folder is made by the capture, in the user's own temporary
  // folder.
  if (work->OwnFolder() || !work->Exists()) return work;

  // The capture command changes into the folder before it writes: one the
  // user cannot enter (left by a run as root) would put the capture in the
  // program's current folder.
  StandIn& standIn = TheStandIn();
  const bool reported = standIn.replaces == work->NativePath();
  if (reported && standIn.folder && standIn.folder->OwnFolder()) return standIn.folder;
  standIn = {work->NativePath(), nullptr};
  const std::string problem = "work folder " + work->NativePath() + " " + WhyUnusable(*work);
  try {
    standIn.folder = fw::SpecialFolder::CreateRunFolder(*temporary, std::string(AppIdentifier) + ".work-");
  } catch (const fw::IOException& e) {
    fw::Diagnose(problem + ", and no folder can stand in for it: " + e.what());
    return nullptr;
  }
  if (!reported) fw::Diagnose(problem + "; working in " + standIn.folder->NativePath() + " instead");
  return standIn.folder;
}

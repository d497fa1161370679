#include "SyncLog.h"

#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <utility>

namespace fwtest {
namespace {
std::atomic<SyncLog*> active{nullptr};
}

SyncLog::SyncLog(std::string watched) : watched_(std::move(watched)) { active = this; }
SyncLog::~SyncLog() { active = nullptr; }

void SyncLog::Record(int fd) {
  struct stat file {}, named {};
  if (::fstat(fd, &file) != 0) return;
  bool same = ::stat(watched_.c_str(), &named) == 0 && named.st_dev == file.st_dev && named.st_ino == file.st_ino;
  syncs_.push_back({file.st_dev, file.st_ino, same});
}

}  // namespace fwtest

// Takes the place of the C library's fsync in the test program (the
// framework is linked in statically), records it, and syncs as asked.
extern "C" int fsync(int fd) {
  if (fwtest::SyncLog* log = fwtest::active) log->Record(fd);
  return int(::syscall(SYS_fsync, fd));
}

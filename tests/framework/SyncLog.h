#pragma once
#include <sys/types.h>

#include <string>
#include <vector>

namespace fwtest {

// The files this process asks the system to put on disk: while one is alive,
// every fsync is recorded with the file it was made on and what a watched
// path named at that moment. Made in one test at a time.
class SyncLog {
 public:
  struct Sync {
    dev_t dev;
    ino_t ino;
    bool watchedWasIt;  // the watched path named this very file then
  };

  explicit SyncLog(std::string watched);
  ~SyncLog();
  SyncLog(const SyncLog&) = delete;
  SyncLog& operator=(const SyncLog&) = delete;

  const std::vector<Sync>& Syncs() const { return syncs_; }
  void Record(int fd);

 private:
  std::string watched_;
  std::vector<Sync> syncs_;
};

}  // namespace fwtest

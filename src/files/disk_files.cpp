// The current directory's files for the front ends on a real terminal.
#include "files/disk_files.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include "files/file_io.h"

namespace velmor {

bool has_disk_file(const std::string& name) {
  struct stat st {};
  return lstat(name.c_str(), &st) == 0;
}

std::string write_disk_file(const std::string& name, const std::string& contents) {
  struct sigaction ignore {
  }, before{};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  const bool held = sigaction(SIGXFSZ, &ignore, &before) == 0;
  std::string result = replace_file(name, contents);
  // The action is process-wide, so it is put back, but only when the first call filled before; a
  // zeroed one would install the default.
  if (held) sigaction(SIGXFSZ, &before, nullptr);
  return result;
}

DiskFileLocks::~DiskFileLocks() {
  for (const auto& [name, fd] : held_) close(fd);
}

std::string DiskFileLocks::lock_file(const std::string& name) {
  constexpr int LockWaitMs = 2000;
  std::string why;
  // Qualified, since the bare name would find this member instead.
  const int fd = velmor::lock_file(name, LockWaitMs, &why);
  // Where no lock can be had, fd is -1 and why stays empty: nothing is recorded, yet the caller
  // goes on.
  if (fd >= 0) held_[name] = fd;
  return why;
}

void DiskFileLocks::unlock_file(const std::string& name) {
  const auto held = held_.find(name);
  if (held == held_.end()) return;
  // Closing the descriptor is what drops the flock.
  close(held->second);
  held_.erase(held);
}

}  // namespace velmor

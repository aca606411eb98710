// The files of the current directory as every front end on a real terminal keeps them.
#pragma once
#include <map>
#include <string>

namespace velmor {

// Whether something of that name is in the current directory (a dangling link too). Does not
// block.
bool has_disk_file(const std::string& name);
// Replaces the file whole through replace_file, with the file size limit's signal held off:
// past the limit write() then fails with EFBIG instead of the process being killed halfway,
// so the temporary is removed and the failure reported. Returns an empty string, or the reason.
std::string write_disk_file(const std::string& name, const std::string& contents);

// The locks a platform's lock_file() takes on files of the current directory, each held by its
// descriptor until unlock_file() lets go of it (or this goes, which lets go of all).
class DiskFileLocks {
 public:
  DiskFileLocks() = default;
  DiskFileLocks(const DiskFileLocks&) = delete;
  DiskFileLocks& operator=(const DiskFileLocks&) = delete;
  ~DiskFileLocks();

  // Blocks at most two seconds for another run to let go. Returns an empty string (held, or
  // none can be had there), or why it was not taken.
  std::string lock_file(const std::string& name);
  // Does not block; a name not held is left alone.
  void unlock_file(const std::string& name);

 private:
  std::map<std::string, int> held_;  // the descriptor holding each name's lock
};

}  // namespace velmor

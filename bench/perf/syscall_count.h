// Counting a running program's system calls for a while, through strace attached to it.
#pragma once
#include <sys/types.h>

#include <map>
#include <string>

namespace velmor {

struct SyscallCounts {
  bool measured = false;
  std::string failure;
  long total = 0;
  std::map<std::string, long> by_name;
};

// strace -c attached to pid from the constructor until finish(); the program runs on
// meanwhile, a little slower. Blocks until strace says it is attached (a few seconds at most).
class SyscallCounter {
 public:
  explicit SyscallCounter(pid_t pid);
  ~SyscallCounter();
  SyscallCounter(const SyscallCounter&) = delete;
  SyscallCounter& operator=(const SyscallCounter&) = delete;

  bool attached() const { return strace_ > 0 && failure_.empty(); }
  // Detaches and returns what was counted.
  SyscallCounts finish();

 private:
  pid_t strace_ = -1;
  int stderr_fd_ = -1;
  std::string file_;
  std::string failure_;
};

}  // namespace velmor

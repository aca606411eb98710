// What the kernel counts for a running process: CPU time, context switches, peak memory.
#pragma once
#include <sys/types.h>

#include <cstdint>

namespace velmor {

struct ProcessUsage {
  bool valid = false;
  std::int64_t cpu_ticks = 0;         // utime + stime from /proc/PID/stat, in clock ticks
  std::int64_t cpu_nanoseconds = -1;  // time on a CPU from /proc/PID/schedstat; -1 if absent
  std::int64_t context_switches = 0;  // voluntary + nonvoluntary, summed over its threads
  std::int64_t peak_resident_kb = 0;  // VmHWM
  std::int64_t anonymous_kb = 0;      // RssAnon now: the program's own heap and stack
  std::int64_t file_kb = 0;           // RssFile now: pages of the program and its libraries
  std::int64_t write_calls = -1;      // syscw from /proc/PID/io: write system calls so far
};

ProcessUsage read_process_usage(pid_t pid);
// Clock ticks per second, for cpu_ticks.
long clock_ticks_per_second();

}  // namespace velmor

// Reads a process's CPU time, context switches and peak resident set from /proc.
#include "perf/proc_usage.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace velmor {

namespace {

std::string read_whole(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// The number after "Name:" at the start of a line of a /proc status text, or 0 (whole names
// only: "voluntary_ctxt_switches" must not match inside "nonvoluntary_ctxt_switches").
std::int64_t status_field(const std::string& status, const std::string& name) {
  const std::string key = "\n" + name + ":";
  const auto at = ("\n" + status).find(key);
  if (at == std::string::npos) return 0;
  std::istringstream in(status.substr(at + key.size() - 1));
  std::int64_t value = 0;
  in >> value;
  return value;
}

}  // namespace

long clock_ticks_per_second() { return sysconf(_SC_CLK_TCK); }

ProcessUsage read_process_usage(pid_t pid) {
  ProcessUsage usage;
  const std::string base = "/proc/" + std::to_string(pid);
  const std::string stat = read_whole(base + "/stat");
  // The command name in parentheses may hold blanks; the fields after it are plain numbers.
  const auto close = stat.rfind(')');
  if (close == std::string::npos) return usage;
  std::istringstream fields(stat.substr(close + 1));
  std::vector<std::string> tokens;
  for (std::string t; fields >> t;) tokens.push_back(t);
  // tokens[0] is field 3 (state); utime and stime are fields 14 and 15.
  if (tokens.size() < 13) return usage;
  usage.cpu_ticks = std::stoll(tokens[11]) + std::stoll(tokens[12]);

  std::istringstream schedstat(read_whole(base + "/schedstat"));
  std::int64_t on_cpu = -1;
  if (schedstat >> on_cpu) usage.cpu_nanoseconds = on_cpu;

  std::error_code ignored;
  for (const auto& task : std::filesystem::directory_iterator(base + "/task", ignored)) {
    const std::string status = read_whole(task.path().string() + "/status");
    usage.context_switches += status_field(status, "voluntary_ctxt_switches") +
                              status_field(status, "nonvoluntary_ctxt_switches");
  }
  const std::string status = read_whole(base + "/status");
  usage.peak_resident_kb = status_field(status, "VmHWM");
  usage.anonymous_kb = status_field(status, "RssAnon");
  usage.file_kb = status_field(status, "RssFile");
  const std::string io = read_whole(base + "/io");
  if (!io.empty()) usage.write_calls = status_field(io, "syscw");
  usage.valid = true;
  return usage;
}

}  // namespace velmor

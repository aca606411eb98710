// Line mode's run: the same three steps as every front end, on the platform that says lines.
#include "lines/line_run.h"

#include "engine/calculator_files.h"
#include "engine/trail_recording.h"

namespace velmor {

std::string first_line(const std::string& version, const std::string& why) {
  return "Velmor " + version + ", line mode (" + why + "); F1 help, Esc quits";
}

int run_lines(Platform& device, const LineWriter& write, const LineOptions& options,
              const std::string& first, RunNotices* notices, const StartOptions& start) {
  LinePlatform platform(device, write, options);
  platform.say_line(first);
  auto calc = start_calculator(platform, start);
  platform.attach(*calc);
  note_run_started(*calc);
  tell_damaged_files(*calc);
  run_main_loop(*calc);
  platform.release_terminal();
  RunNotices said = shut_down(*calc);
  if (notices != nullptr) *notices = std::move(said);
  return 0;
}

}  // namespace velmor

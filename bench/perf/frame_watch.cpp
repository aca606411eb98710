// Arrival timing of terminal output, tick avoidance, and screen differences.
#include "perf/frame_watch.h"

#include <thread>

namespace velmor {

// Only output that arrives during this call counts, since start marks what the session had already
// collected. On giving up, bytes and output still hold what came, even when seen is false.
Frame await_frame(TerminalSession& term, PerfClock::time_point since,
                  std::chrono::microseconds quiet, std::chrono::milliseconds deadline,
                  const std::function<bool()>& complete) {
  Frame frame;
  const std::size_t start = term.output().size();
  std::size_t seen = start;
  bool done = !complete;
  for (;;) {
    const auto before_read = PerfClock::now();
    term.pump(Millis{0});
    const std::size_t now_size = term.output().size();
    if (now_size != seen) {
      seen = now_size;
      if (!frame.seen) frame.first_byte = before_read;
      frame.last_byte = before_read;
      frame.seen = true;
      // Checked only after new output, and never again once it has held. Later bytes still move
      // last_byte and so restart the quiet period.
      if (!done) done = complete();
    }
    const auto now = PerfClock::now();
    if (frame.seen && done && now - frame.last_byte >= quiet) break;
    if (now - since >= deadline) {
      // Reaching the deadline before the quiet still counts as seen if output came and the frame
      // was complete.
      frame.seen = frame.seen && done;
      break;
    }
  }
  frame.bytes = seen - start;
  frame.output = term.output().substr(start, frame.bytes);
  return frame;
}

// Room and after must together fit within one second, or the loop never finds a moment to return.
PerfClock::duration keep_clear_of_tick(std::chrono::milliseconds room,
                                       std::chrono::milliseconds after) {
  using namespace std::chrono;
  for (;;) {
    const auto now = system_clock::now();
    const auto into_second = duration_cast<nanoseconds>(now.time_since_epoch()) % seconds{1};
    if (into_second >= after && into_second + room <= seconds{1})
      return duration_cast<PerfClock::duration>(seconds{1} - into_second);
    // With room 60 ms and after 15 ms, a call 950 ms into the second waits 50 + 15 = 65 ms; one at
    // 5 ms waits 10 ms. The loop then reads the clock again, because a sleep can overrun.
    const nanoseconds wait =
        into_second < after ? after - into_second : seconds{1} - into_second + after;
    std::this_thread::sleep_for(wait);
  }
}

namespace {

bool same_colour(const CellColour& a, const CellColour& b) {
  return a.is_default == b.is_default && a.indexed == b.indexed && a.index == b.index &&
         a.red == b.red && a.green == b.green && a.blue == b.blue;
}

bool same_cell(const CellInfo& a, const CellInfo& b) {
  return a.glyph == b.glyph && same_colour(a.fg, b.fg) && same_colour(a.bg, b.bg) &&
         a.bold == b.bold && a.reverse == b.reverse;
}

}  // namespace

ScreenChange compare_screens(const ScreenSnapshot& before, const ScreenSnapshot& after) {
  ScreenChange change;
  // Cells of differently sized screens have no common positions, so the whole new screen counts as
  // changed: 25 x 80 gives 2000 cells in 25 runs.
  if (before.rows != after.rows || before.cols != after.cols) {
    change.cells = after.rows * after.cols;
    change.runs = after.rows;
    for (const CellInfo& cell : after.cells) change.utf8_bytes += cell.glyph.size();
    return change;
  }
  for (int row = 0; row < after.rows; ++row) {
    // Reset for each row, so a run never carries over a line end. Changes in columns 3, 4 and 7
    // make three cells and two runs.
    bool in_run = false;
    for (int col = 0; col < after.cols; ++col) {
      const bool changed = !same_cell(before.at(row, col), after.at(row, col));
      if (changed) {
        ++change.cells;
        change.utf8_bytes += after.at(row, col).glyph.size();
        if (!in_run) ++change.runs;
      }
      in_run = changed;
    }
  }
  return change;
}

bool clears_screen(const std::string& output) {
  if (output.find("\x1b[2J") != std::string::npos || output.find("\x1b[3J") != std::string::npos)
    return true;
  // Erasing below from the home position clears it all too.
  for (const char* home : {"\x1b[H\x1b[J", "\x1b[H\x1b[0J", "\x1b[1;1H\x1b[J", "\x1b[1;1H\x1b[0J"})
    if (output.find(home) != std::string::npos) return true;
  return false;
}

}  // namespace velmor

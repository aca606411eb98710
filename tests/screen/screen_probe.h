// Screen test helpers: cells as readable text, whole-screen snapshots, a platform that looks
// at the screen each time the program waits for a key.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/utf8.h"
#include "state/calculator.h"
#include "support/scripted_platform.h"

namespace velmor::testing {

// count cells from (row, column) as UTF-8, each CP437 code shown as its glyph.
inline std::string glyphs(const TextScreen& screen, int row, int column, int count) {
  std::string out;
  for (int c = column; c < column + count; ++c) {
    append_utf8(out, Cp437ToUnicode[screen.at(row, c).ch]);
  }
  return out;
}

// The raw CP437 bytes of count cells.
inline std::string bytes(const TextScreen& screen, int row, int column, int count) {
  std::string out;
  for (int c = column; c < column + count; ++c)
    out.push_back(static_cast<char>(screen.at(row, c).ch));
  return out;
}

inline std::vector<Cell> snapshot(const TextScreen& screen) {
  std::vector<Cell> cells;
  for (int r = 0; r < ScreenRows; ++r)
    for (int c = 0; c < ScreenColumns; ++c) cells.push_back(screen.at(r, c));
  return cells;
}

// The cells that differ between two snapshots, as "(row,col)" texts, for readable failures.
inline std::vector<std::string> changed_cells(const std::vector<Cell>& before,
                                              const std::vector<Cell>& after) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < before.size() && i < after.size(); ++i)
    if (!(before[i] == after[i]))
      out.push_back("(" + std::to_string(i / ScreenColumns) + "," +
                    std::to_string(i % ScreenColumns) + ")");
  return out;
}

// Runs on_wait before each key or tick is handed out (wait_input goes through here too), so a
// test can see what a window shows while it waits.
class PeekingPlatform : public ScriptedPlatform {
 public:
  std::function<void()> on_wait;
  std::optional<InputEvent> wait_input_or_tick() override {
    if (on_wait) on_wait();
    return ScriptedPlatform::wait_input_or_tick();
  }
};

}  // namespace velmor::testing

// A scripted platform that keeps a copy of the screen each time a window or prompt waits for a key.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/scripted_platform.h"

namespace velmor::testing {

class MenuCapturePlatform : public ScriptedPlatform {
 public:
  // One entry per wait: the 25 rows as they stood, each 80 characters.
  std::vector<std::vector<std::string>> snapshots;

  std::optional<KeyCode> wait_key_or_tick() override {
    snapshot();
    return ScriptedPlatform::wait_key_or_tick();
  }
  KeyCode wait_key() override {
    snapshot();
    return ScriptedPlatform::wait_key();
  }

  // Text of the last snapshot from (row, column), count cells long.
  std::string shown(int row, int column, int count) const {
    return snapshots.back()[static_cast<std::size_t>(row)].substr(static_cast<std::size_t>(column),
                                                                   static_cast<std::size_t>(count));
  }

 private:
  void snapshot() {
    std::vector<std::string> rows;
    for (int r = 0; r < 25; ++r) {
      std::string row;
      for (int c = 0; c < 80; ++c) row.push_back(static_cast<char>(screen().at(r, c).ch));
      rows.push_back(row);
    }
    snapshots.push_back(rows);
  }
};

}  // namespace velmor::testing

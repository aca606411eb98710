// A scripted platform that keeps a copy of the screen each time a window or prompt waits for a
// key, and a fixture that starts the calculator on it.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/main_loop.h"
#include "ops/operation.h"
#include "state/calculator.h"
#include "support/operation_fixture.h"
#include "support/scripted_platform.h"

namespace velmor::testing {

class MenuCapturePlatform : public ScriptedPlatform {
 public:
  // One entry per wait: the 25 rows as they stood, each 80 characters.
  std::vector<std::vector<std::string>> snapshots;

  std::optional<InputEvent> wait_input_or_tick() override {
    snapshot();
    return ScriptedPlatform::wait_input_or_tick();
  }
  InputEvent wait_input() override {
    snapshot();
    return ScriptedPlatform::wait_input();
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

// A started calculator on the capturing platform, for the operations that open windows.
class MenuCaptureTest : public ::testing::Test {
 protected:
  void SetUp() override { calc = start_calculator(platform); }

  // Queues a prompt answer and the Enter that ends it.
  void answer(std::string_view text) {
    platform.type_text(std::string(text));
    platform.type(keys::Enter);
  }

  // Runs fn on copies of X and Y as the current stack holds them.
  Outcome run_on_stack(OperationFn fn) {
    return run_operation(*calc, fn, calc->stacks.entry(0), calc->stacks.entry(1));
  }

  MenuCapturePlatform platform;
  std::unique_ptr<Calculator> calc;
};

}  // namespace velmor::testing

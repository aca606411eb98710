// Test fixture: a started calculator on the scripted platform, driven by key codes.
#pragma once
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include "engine/main_loop.h"
#include "ops/operation.h"
#include "state/calculator.h"
#include "support/scripted_platform.h"

namespace velmor::testing {

inline std::uint64_t bits(double v) { return std::bit_cast<std::uint64_t>(v); }

class CalcTest : public ::testing::Test {
 protected:
  // Starts the calculator; a test may fill platform.files (VELMOR.INI) before calling it.
  void start() { calc = start_calculator(platform); }
  void SetUp() override { start(); }

  // Runs keys through the main loop as if typed. Dialogs opened by a key take their keys
  // from the script: queue them with answer() first.
  void press(KeyCode key) { handle_key(*calc, key); }
  void press(std::initializer_list<KeyCode> ks) {
    for (KeyCode k : ks) press(k);
  }
  // Each character is its key code: "12.5" then press(keys::Enter).
  void type(std::string_view text) {
    for (char c : text) press(static_cast<KeyCode>(static_cast<unsigned char>(c)));
  }
  // Queues keys for a dialog (prompt answer ending in Enter, menu moves, box dismissals).
  void answer(std::string_view text) {
    platform.type_text(std::string(text));
    platform.type(keys::Enter);
  }
  void queue(KeyCode key) { platform.type(key); }

  Complex& X() { return calc->stacks.entry(0); }
  Complex& Y() { return calc->stacks.entry(1); }
  Complex& entry(int i) { return calc->stacks.entry(i); }
  int top() const { return calc->stacks.top(); }

  // The text of screen cells from (row, column), count cells long.
  std::string screen_text(int row, int column, int count) const {
    std::string s;
    for (int c = column; c < column + count; ++c)
      s.push_back(static_cast<char>(calc->screen.at(row, c).ch));
    return s;
  }
  std::uint8_t attrib_at(int row, int column) const { return calc->screen.at(row, column).attrib; }

  ScriptedPlatform platform;
  std::unique_ptr<Calculator> calc;
};

}  // namespace velmor::testing

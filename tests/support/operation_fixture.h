// Test fixture for operation cases: runs one case on working copies of X and Y, keeps the outcome.
#pragma once
#include <cmath>
#include <cstdint>
#include <limits>
#include <span>
#include <string>

#include "engine/dispatch.h"
#include "ops/operation.h"
#include "state/calculator.h"
#include "support/calc_fixture.h"

namespace velmor::testing {

inline constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
inline constexpr double Inf = std::numeric_limits<double>::infinity();

// The deg_mode codes.
inline constexpr int Degrees = 0;
inline constexpr int Radians = 1;
inline constexpr int Grads = 2;

// Equal to the bit, except that any NaN matches any NaN.
inline bool same(double expected, double actual) {
  if (std::isnan(expected)) return std::isnan(actual);
  return bits(expected) == bits(actual);
}

// Both parts as same() compares them; got's parts are printed on a mismatch.
inline void expect_same(const Complex& want, const Complex& got) {
  EXPECT_TRUE(same(want.re, got.re)) << got.re;
  EXPECT_TRUE(same(want.im, got.im)) << got.im;
}

// What one case leaves behind when run on its own.
struct Outcome {
  Complex x;  // X' as the case left it
  Complex y;  // Y' as the case left it
  std::string description;
  StackMove move;
  int error;
};

// Runs fn on op as the dispatcher runs fn's first table row: its description and stack move
// first, the repaints after.
inline void run_case(Calculator& calc, Operation& op, OperationFn fn) {
  for (const KeyRow& row : KeyTable) {
    if (row.operation == fn) {
      run_entry(calc, op, row);
      return;
    }
  }
  ADD_FAILURE() << "the operation is in no row of the table";
}

// Runs fn on the working copies x and y, the error code cleared first.
inline Outcome run_operation(Calculator& calc, OperationFn fn, Complex x, Complex y) {
  calc.run.error_code = 0;
  Operation op = operation_on(calc, 0, x, y);
  run_case(calc, op, fn);
  return {op.x, op.y, op.description, op.move, calc.run.error_code};
}

// One row of a table of cases whose results are exact to the bit.
struct ExactCase {
  const char* name;
  OperationFn fn;
  Complex y;
  Complex x;
  Complex want;
  int error;
};

// The description a case writes and the stack move it asks for.
struct DescriptionRow {
  OperationFn fn;
  const char* description;
  StackMove move;
};

class OperationTest : public CalcTest {
 protected:
  Outcome run(OperationFn fn, Complex x, Complex y = {0, 0}) {
    return run_operation(*calc, fn, x, y);
  }

  void set_angle_mode(int mode) { calc->settings.deg_mode = static_cast<std::int16_t>(mode); }
  Outcome run_in_mode(OperationFn fn, int mode, Complex x, Complex y = {0, 0}) {
    set_angle_mode(mode);
    return run(fn, x, y);
  }

  // Runs each row's case on x and y and checks its description and stack move.
  void expect_descriptions(std::span<const DescriptionRow> rows, Complex x, Complex y) {
    for (const DescriptionRow& r : rows) {
      SCOPED_TRACE(r.description);
      const Outcome out = run(r.fn, x, y);
      EXPECT_EQ(out.description, r.description);
      EXPECT_EQ(out.move, r.move);
    }
  }
};

}  // namespace velmor::testing

// A value shown in the calculator's format: a refused integer text sets code 12.
#include <gtest/gtest.h>

#include <limits>

#include "numtext/number_format.h"
#include "state/calculator.h"
#include "state/error_codes.h"
#include "state/shown_number.h"
#include "support/scripted_platform.h"

namespace velmor {
namespace {

TEST(ShownNumber, ReportsRefusedIntegers) {
  ScriptedPlatform platform;
  Settings settings;
  settings.number_format = Hexadecimal;
  Calculator calc(platform, settings);

  EXPECT_EQ(shown_number(calc, 255.0, 20), "ff");
  EXPECT_EQ(calc.run.error_code, NoError);
  EXPECT_EQ(shown_number(calc, 4294967290.0, 20), "0");
  EXPECT_EQ(calc.run.error_code, IntegerTooLong);

  // An accepted text leaves a pending code alone.
  calc.run.error_code = DivisionByZero;
  EXPECT_EQ(shown_number(calc, 16.0, 4), "10");
  EXPECT_EQ(calc.run.error_code, DivisionByZero);

  calc.settings.number_format = Scientific;
  calc.run.error_code = NoError;
  EXPECT_EQ(shown_number(calc, 1500.0, 2), "1.50e+003");
  EXPECT_EQ(shown_number(calc, std::numeric_limits<double>::quiet_NaN(), 2), "nan");
  EXPECT_EQ(calc.run.error_code, NoError);
}

}  // namespace
}  // namespace velmor

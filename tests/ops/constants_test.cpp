// The constants table against a reference kept here: the CODATA 2018 text of every row as
// published (digit groups spaced, "..." where an exact value is cut), the double it gives, and
// the exact constants that follow from others, computed again from those.
#include "ops/constants.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <numbers>
#include <string>
#include <string_view>

#include "support/calc_fixture.h"

namespace velmor::testing {
namespace {

constexpr bool Exact = true;
constexpr bool Measured = false;

// One expected row of the constants table. Rows are matched by position, so References has to keep
// the same order and length as constant_table(), and a constant added to the table needs its row
// here at the same place.
struct Reference {
  // A symbol such as "\xE6" "0" is written as two literals because a hex escape takes in every hex
  // digit that follows it; joined, the 0 would become part of the escape.
  std::string_view symbol;
  std::string_view published;  // "6.674 30(15) e-11"; a cut exact value ends its digits in "..."
  // Empty for a pure number. It also tells apart rows that share a symbol: "e" occurs with unit
  // "C" and again with no unit, for 2.718.
  std::string_view unit;
  bool exact;
  // Written in hexadecimal so that the literal is the double itself, with no decimal rounding in
  // between. For atm, 0x1.8bcd times 2^16 is 0x18BCD, which is 101325.
  double value;  // the double nearest the published decimal, or nearest the exact value
};

// One constant a line.
// clang-format off
constexpr Reference References[] = {
    {"c", "299 792 458", "m s^-1", Exact, 0x1.1de784a000000p+28},
    {"\xE6" "0", "1.256 637 062 12(19) e-6", "N A^-2", Measured, 0x1.515370fcb41e4p-20},
    {"\xEE" "0", "8.854 187 8128(13) e-12", "F m^-1", Measured, 0x1.37876f1206634p-37},
    {"Z0", "376.730 313 668(57)", "\xEA", Measured, 0x1.78baf5d627e1cp+8},
    {"G", "6.674 30(15) e-11", "m^3 kg^-1 s^-2", Measured, 0x1.2589effed8accp-34},
    {"h", "6.626 070 15 e-34", "J Hz^-1", Exact, 0x1.b860bde023111p-111},
    {"hbar", "1.054 571 817... e-34", "J s", Exact, 0x1.185a7057c690dp-113},
    {"e", "1.602 176 634 e-19", "C", Exact, 0x1.7a4da290c1653p-63},
    {"\xE8" "0", "2.067 833 848... e-15", "Wb", Exact, 0x1.2a019a84284cdp-49},
    {"G0", "7.748 091 729... e-5", "S", Exact, 0x1.44fa806009dabp-14},
    {"K_J", "483 597.848 4... e9", "Hz V^-1", Exact, 0x1.b7d465f812d7ap+48},
    {"R_K", "25 812.807 45...", "\xEA", Exact, 0x1.93533ad69ca6dp+14},
    {"\xE6" "_B", "9.274 010 0783(28) e-24", "J T^-1", Measured, 0x1.66c558e2727a4p-77},
    {"\xE6" "_N", "5.050 783 7461(15) e-27", "J T^-1", Measured, 0x1.902a1093f8b66p-88},
    {"\xE0", "7.297 352 5693(11) e-3", "", Measured, 0x1.de3d42a1ed29dp-8},
    {"1/\xE0", "137.035 999 084(21)", "", Measured, 0x1.12126e78d0ee9p+7},
    {"R\xEC", "10 973 731.568 160(21)", "m^-1", Measured, 0x1.4ee44722e5de1p+23},
    {"a0", "5.291 772 109 03(80) e-11", "m", Measured, 0x1.d1781d4f556a3p-35},
    {"E_h", "4.359 744 722 2071(85) e-18", "J", Measured, 0x1.41b13fd8aeebep-58},
    {"m_e", "9.109 383 7015(28) e-31", "kg", Measured, 0x1.279dcc8b6b7edp-100},
    {"r_e", "2.817 940 3262(13) e-15", "m", Measured, 0x1.961ba5e4f3f15p-49},
    {"\xE5" "_e", "6.652 458 7321(60) e-29", "m^2", Measured, 0x1.5151d9f801d38p-94},
    {"m_\xE6", "1.883 531 627(42) e-28", "kg", Measured, 0x1.dd88311e93385p-93},
    {"m_p", "1.672 621 923 69(51) e-27", "kg", Measured, 0x1.09099b1eaa2c5p-89},
    {"m_n", "1.674 927 498 04(95) e-27", "kg", Measured, 0x1.096721929c089p-89},
    {"m_d", "3.343 583 7724(10) e-27", "kg", Measured, 0x1.08e7ef8486b66p-88},
    {"m_\xE0", "6.644 657 3357(20) e-27", "kg", Measured, 0x1.0738d4b481495p-87},
    {"N_A", "6.022 140 76 e23", "mol^-1", Exact, 0x1.fe185ca57c517p+78},
    {"k", "1.380 649 e-23", "J K^-1", Exact, 0x1.0b0e6d55e647cp-76},
    {"m_u", "1.660 539 066 60(50) e-27", "kg", Measured, 0x1.071f778ed6aafp-89},
    {"F", "96 485.332 12...", "C mol^-1", Exact, 0x1.78e555060882cp+16},
    {"R", "8.314 462 618...", "J mol^-1 K^-1", Exact, 0x1.0a1013e8990bep+3},
    {"V_m", "22.413 969 54... e-3", "m^3 mol^-1", Exact, 0x1.6f3b008ad70d4p-6},
    {"\xE5", "5.670 374 419... e-8", "W m^-2 K^-4", Exact, 0x1.e714da26d017ap-25},
    {"c_1", "3.741 771 852... e-16", "W m^2", Exact, 0x1.af659cc5282c5p-52},
    {"c_2", "1.438 776 877... e-2", "m K", Exact, 0x1.d7755a2cf4403p-7},
    {"b", "2.897 771 955... e-3", "m K", Exact, 0x1.7bd1178ebd13cp-9},
    {"b\'", "5.878 925 757... e10", "Hz K^-1", Exact, 0x1.b6039c2d0efbep+35},
    {"eV", "1.602 176 634 e-19", "J", Exact, 0x1.7a4da290c1653p-63},
    {"g_n", "9.806 65", "m s^-2", Exact, 0x1.39d013a92a305p+3},
    {"atm", "101 325", "Pa", Exact, 0x1.8bcd000000000p+16},
    {"K_J-90", "483 597.9 e9", "Hz V^-1", Exact, 0x1.b7d4690b2b000p+48},
    {"R_K-90", "25 812.807", "\xEA", Exact, 0x1.93533a5e353f8p+14},
    {"\xE3", "3.141 592 653 589 793 238 46...", "", Exact, 0x1.921fb54442d18p+1},
    {"e", "2.718 281 828 459 045 235 36...", "", Exact, 0x1.5bf0a8b145769p+1},
    {"gamma", "0.577 215 664 901 532 860 606...", "", Exact, 0x1.2788cfc6fb619p-1},
    {"\xED", "1.618 033 988 749 894 848 20...", "", Exact, 0x1.9e3779b97f4a8p+0},
    {"\xFB" "2", "1.414 213 562 373 095 048 80...", "", Exact, 0x1.6a09e667f3bcdp+0},
    {"ln 2", "0.693 147 180 559 945 309 417...", "", Exact, 0x1.62e42fefa39efp-1},
    {"ln 10", "2.302 585 092 994 045 684 017...", "", Exact, 0x1.26bb1bbb55516p+1},
};
// clang-format on

std::string without_spaces(std::string_view text) {
  // The blank before the exponent goes as well as those between digit groups, so "6.674 30(15)
  // e-11" becomes "6.67430(15)e-11", the form the table's rows are compared in.
  std::string out;
  for (char c : text)
    if (c != ' ') out.push_back(c);
  return out;
}

TEST(ConstantsTest, EveryRowIsThePublishedValueAndItsNearestDouble) {
  const auto table = constant_table();
  // A fatal check, because the loop uses the table's index on References and would read past its
  // end if the table were longer.
  ASSERT_EQ(table.size(), std::size(References));
  for (std::size_t i = 0; i < table.size(); ++i) {
    const NamedConstant& row = table[i];
    const Reference& want = References[i];
    SCOPED_TRACE(std::string(want.symbol) + " " + std::string(row.name));
    EXPECT_EQ(row.symbol, want.symbol);
    EXPECT_EQ(row.unit, want.unit);
    EXPECT_EQ(row.exact, want.exact);
    const std::string published = without_spaces(want.published);
    const std::size_t cut = published.find("...");
    // Without a cut the whole text must match, including the uncertainty digits in brackets.
    if (cut == std::string::npos) {
      EXPECT_EQ(row.value, published);
    } else {
      // Cut digits, then the exponent: the row holds the same digits and more, and the same
      // exponent; the double says whether the digits beyond are right.
      const std::string digits = published.substr(0, cut);
      // Steps over the three dots. "1.054571817...e-34" splits into "1.054571817" and "e-34"; a
      // value without an exponent, such as R_K, leaves this empty, and the ending check then
      // compares two empty texts.
      const std::string exponent = published.substr(cut + 3);
      const std::string_view value = row.value;
      EXPECT_EQ(value.substr(0, digits.size()), digits);
      EXPECT_EQ(value.substr(value.size() - exponent.size()), exponent);
    }
    // Compared to the bit, so the row's text and its conversion in constant_value are both tested.
    // This is also what catches a wrong digit past the cut.
    EXPECT_EQ(bits(constant_value(row)), bits(want.value))
        << std::hexfloat << constant_value(row) << " for " << want.value;
  }
}

// Looks a row up by symbol and unit together, because the symbol alone is not unique; the first
// match is returned.
double value_of(std::string_view symbol, std::string_view unit) {
  for (const NamedConstant& row : constant_table())
    if (row.symbol == symbol && row.unit == unit) return constant_value(row);
  ADD_FAILURE() << "no row " << symbol;
  // The failure is already recorded, and NAN just lets the calling test carry on. It must not be
  // relied on to fail a later check: ulps_apart counts 0 steps when given a NaN.
  return NAN;
}

// How many doubles lie between a and b.
long ulps_apart(double a, double b) {
  long n = 0;
  // Steps from the smaller value to the larger one double at a time: equal values give 0 and
  // neighbours give 1. The count stops at 100, since values that are far apart could otherwise
  // take billions of steps.
  for (double v = std::min(a, b); v < std::max(a, b) && n < 100; v = std::nextafter(v, INFINITY))
    ++n;
  return n;
}

TEST(ConstantsTest, ExactConstantsFromOthersAreWithinAnUlpOfTheirDefinition) {
  // Worked in long double from the defining constants' decimal texts, then rounded once.
  using L = long double;
  const auto exact = [](std::string_view symbol, std::string_view unit) {
    // The text is parsed straight into long double, because constant_value would already have
    // rounded to double. This suits exact rows, whose text is a plain number; in a measured row
    // the parse would stop at the bracket and lose the exponent.
    L v = 0;
    for (const NamedConstant& row : constant_table())
      if (row.symbol == symbol && row.unit == unit)
        std::from_chars(row.value.data(), row.value.data() + row.value.size(), v);
    // from_chars leaves v alone when it cannot parse, so 0 means either that no row matched or
    // that its text was not a number.
    EXPECT_NE(v, 0) << symbol;
    return v;
  };
  const L h = exact("h", "J Hz^-1");
  const L e = exact("e", "C");
  const L k = exact("k", "J K^-1");
  const L n_a = exact("N_A", "mol^-1");
  const L c = exact("c", "m s^-1");
  const L pi = std::numbers::pi_v<L>;
  const L hbar = h / (2 * pi);
  // Definitions use just h, e, k, N_A, c, pi and fixed numbers. R is 6.02214076e23 * 1.380649e-23
  // = 8.314462618, and V_m is that times 273.15 K over 101325 Pa, about 0.0224 m^3 per mole.
  const struct {
    const char* symbol;
    const char* unit;
    L definition;
  } cases[] = {
      {"hbar", "J s", hbar},
      {"R", "J mol^-1 K^-1", n_a * k},
      {"F", "C mol^-1", n_a * e},
      {"K_J", "Hz V^-1", 2 * e / h},
      {"R_K", "\xEA", h / (e * e)},
      {"\xE8"
       "0",
       "Wb", h / (2 * e)},
      {"G0", "S", 2 * e * e / h},
      {"\xE5", "W m^-2 K^-4", pi * pi / 60 * k * k * k * k / (hbar * hbar * hbar * c * c)},
      {"c_1", "W m^2", 2 * pi * h * c * c},
      {"c_2", "m K", h * c / k},
      {"V_m", "m^3 mol^-1", n_a * k * 273.15L / 101325},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(each.symbol);
    // One step is allowed because the table's double comes from a decimal text and this one from a
    // chain of rounded products, so the two may fall on neighbouring doubles.
    EXPECT_LE(ulps_apart(value_of(each.symbol, each.unit), static_cast<double>(each.definition)),
              1);
  }
}

// Relations between measured constants hold to their uncertainties (a few parts in 10^10):
// a digit typed wrong in one of them shows here, whatever the reference says.
TEST(ConstantsTest, MeasuredConstantsAgreeWithEachOther) {
  // Values are taken from the table by symbol and unit, not from References, so these relations
  // stay an independent check: a digit mistyped in both places would still show.
  const double c = value_of("c", "m s^-1");
  const double h = value_of("h", "J Hz^-1");
  const double e = value_of("e", "C");
  const double hbar = value_of("hbar", "J s");
  const double mu0 = value_of(
      "\xE6"
      "0",
      "N A^-2");
  const double alpha = value_of("\xE0", "");
  const double m_e = value_of("m_e", "kg");
  const double m_p = value_of("m_p", "kg");
  const double a0 = value_of("a0", "m");
  const double r_e = value_of("r_e", "m");
  const double m_u = value_of("m_u", "kg");
  // The left side is the table's own value and the right side is worked out from other rows or is
  // a published ratio. One wrong input such as alpha therefore upsets several relations at once,
  // and the set that fails helps to find it.
  const struct {
    const char* relation;
    double left, right;
  } cases[] = {
      {"eps0 = 1/(mu0 c^2)",
       value_of("\xEE"
                "0",
                "F m^-1"),
       1 / (mu0 * c * c)},
      {"Z0 = mu0 c", value_of("Z0", "\xEA"), mu0 * c},
      {"alpha = mu0 c e^2/2h", alpha, mu0 * c * e * e / (2 * h)},
      {"1/alpha", value_of("1/\xE0", ""), 1 / alpha},
      {"Rinf = alpha^2 m_e c/2h", value_of("R\xEC", "m^-1"), alpha * alpha * m_e * c / (2 * h)},
      {"a0 = hbar/(alpha m_e c)", a0, hbar / (alpha * m_e * c)},
      {"E_h = alpha^2 m_e c^2", value_of("E_h", "J"), alpha * alpha * m_e * c * c},
      {"r_e = alpha^2 a0", r_e, alpha * alpha * a0},
      {"sigma_e = 8pi/3 r_e^2",
       value_of("\xE5"
                "_e",
                "m^2"),
       8 * std::numbers::pi / 3 * r_e * r_e},
      {"mu_B = e hbar/2m_e",
       value_of("\xE6"
                "_B",
                "J T^-1"),
       e * hbar / (2 * m_e)},
      {"mu_N = e hbar/2m_p",
       value_of("\xE6"
                "_N",
                "J T^-1"),
       e * hbar / (2 * m_p)},
      // Masses in atomic mass units, as published.
      {"m_e/m_u", m_e / m_u, 5.48579909065e-4},
      {"m_p/m_u", m_p / m_u, 1.007276466621},
      {"m_n/m_u", value_of("m_n", "kg") / m_u, 1.00866491595},
      {"m_d/m_u", value_of("m_d", "kg") / m_u, 2.013553212745},
      {"m_alpha/m_u", value_of("m_\xE0", "kg") / m_u, 4.001506179127},
      {"m_mu/m_u", value_of("m_\xE6", "kg") / m_u, 0.1134289259},
      {"m_u = M_u/N_A", m_u, 0.99999999965e-3 / value_of("N_A", "mol^-1")},
  };
  // Dividing the sides lets one bound serve values from about 1e-31 to 1e7. The bound of 1e-9
  // leaves room for uncertainties such as that of mu0, 19 in its last two digits or about 1.5e-10,
  // while an error in the leading digits stands out.
  for (const auto& each : cases) EXPECT_NEAR(each.left / each.right, 1.0, 1e-9) << each.relation;
}

}  // namespace
}  // namespace velmor::testing

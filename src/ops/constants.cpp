// The constants table as data, the value of a row, and the constants key's operation.
#include "ops/constants.h"

#include <array>
#include <charconv>
#include <string>
#include <vector>

#include "screen/dialogs.h"

namespace velmor {

namespace {

using enum ConstantGroup;
// These two name the exact column, so that a row of the table reads as words instead of a bare
// true or false.
constexpr bool Exact = true;
constexpr bool Measured = false;

// The 2018 CODATA adjustment, one constant a line. Exact values without an end are their first
// 22 digits, cut, not rounded: far enough past a double's 17 that the nearest double is the
// exact value's.
// clang-format off
constexpr std::array Table{
    // Symbol, name, value, unit, exact, description.
    NamedConstant{Universal, "c", "speed of light in vacuum", "299792458", "m s^-1", Exact, "Speed of light "},
    NamedConstant{Universal, "\xE6" "0", "vacuum permeability", "1.25663706212(19)e-6", "N A^-2", Measured, "Vacuum permeab."},
    NamedConstant{Universal, "\xEE" "0", "vacuum permittivity", "8.8541878128(13)e-12", "F m^-1", Measured, "Vacuum permitt."},
    NamedConstant{Universal, "Z0", "impedance of vacuum", "376.730313668(57)", "\xEA", Measured, "Vacuum imped.  "},
    NamedConstant{Universal, "G", "gravitational constant", "6.67430(15)e-11", "m^3 kg^-1 s^-2", Measured, "Gravitation G  "},
    NamedConstant{Universal, "h", "Planck constant", "6.62607015e-34", "J Hz^-1", Exact, "Planck const. h"},
    NamedConstant{Universal, "hbar", "reduced Planck constant", "1.054571817646156391262e-34", "J s", Exact, "Reduced Planck "},

    NamedConstant{Electromagnetic, "e", "elementary charge", "1.602176634e-19", "C", Exact, "Elementary chg."},
    NamedConstant{Electromagnetic, "\xE8" "0", "magnetic flux quantum", "2.067833848461929323081e-15", "Wb", Exact, "Flux quantum   "},
    NamedConstant{Electromagnetic, "G0", "conductance quantum", "7.748091729863650646680e-5", "S", Exact, "Conductance qu."},
    NamedConstant{Electromagnetic, "K_J", "Josephson constant", "483597.8484169836324476e9", "Hz V^-1", Exact, "Josephson K_J  "},
    NamedConstant{Electromagnetic, "R_K", "von Klitzing constant", "25812.80745930450666004", "\xEA", Exact, "von Klitzing   "},
    NamedConstant{Electromagnetic, "\xE6" "_B", "Bohr magneton", "9.2740100783(28)e-24", "J T^-1", Measured, "Bohr magneton  "},
    NamedConstant{Electromagnetic, "\xE6" "_N", "nuclear magneton", "5.0507837461(15)e-27", "J T^-1", Measured, "Nuclear magnet."},

    NamedConstant{AtomicAndNuclear, "\xE0", "fine-structure constant", "7.2973525693(11)e-3", "", Measured, "Fine structure "},
    NamedConstant{AtomicAndNuclear, "1/\xE0", "inverse fine-structure", "137.035999084(21)", "", Measured, "Inverse fine s."},
    NamedConstant{AtomicAndNuclear, "R\xEC", "Rydberg constant", "10973731.568160(21)", "m^-1", Measured, "Rydberg const. "},
    NamedConstant{AtomicAndNuclear, "a0", "Bohr radius", "5.29177210903(80)e-11", "m", Measured, "Bohr radius    "},
    NamedConstant{AtomicAndNuclear, "E_h", "Hartree energy", "4.3597447222071(85)e-18", "J", Measured, "Hartree energy "},
    NamedConstant{AtomicAndNuclear, "m_e", "electron mass", "9.1093837015(28)e-31", "kg", Measured, "Electron mass  "},
    NamedConstant{AtomicAndNuclear, "r_e", "classical electron radius", "2.8179403262(13)e-15", "m", Measured, "Electron radius"},
    NamedConstant{AtomicAndNuclear, "\xE5" "_e", "Thomson cross section", "6.6524587321(60)e-29", "m^2", Measured, "Thomson section"},
    NamedConstant{AtomicAndNuclear, "m_\xE6", "muon mass", "1.883531627(42)e-28", "kg", Measured, "Muon mass      "},
    NamedConstant{AtomicAndNuclear, "m_p", "proton mass", "1.67262192369(51)e-27", "kg", Measured, "Proton mass    "},
    NamedConstant{AtomicAndNuclear, "m_n", "neutron mass", "1.67492749804(95)e-27", "kg", Measured, "Neutron mass   "},
    NamedConstant{AtomicAndNuclear, "m_d", "deuteron mass", "3.3435837724(10)e-27", "kg", Measured, "Deuteron mass  "},
    NamedConstant{AtomicAndNuclear, "m_\xE0", "alpha particle mass", "6.6446573357(20)e-27", "kg", Measured, "Alpha mass     "},

    NamedConstant{PhysicoChemical, "N_A", "Avogadro constant", "6.02214076e23", "mol^-1", Exact, "Avogadro const."},
    NamedConstant{PhysicoChemical, "k", "Boltzmann constant", "1.380649e-23", "J K^-1", Exact, "Boltzmann const"},
    NamedConstant{PhysicoChemical, "m_u", "atomic mass constant", "1.66053906660(50)e-27", "kg", Measured, "Atomic mass u  "},
    NamedConstant{PhysicoChemical, "F", "Faraday constant", "96485.3321233100184", "C mol^-1", Exact, "Faraday const. "},
    NamedConstant{PhysicoChemical, "R", "molar gas constant", "8.31446261815324", "J mol^-1 K^-1", Exact, "Gas constant R "},
    NamedConstant{PhysicoChemical, "V_m", "molar volume, 0\xF8" "C, 1 atm", "22.41396954501413773501e-3", "m^3 mol^-1", Exact, "Molar volume   "},
    NamedConstant{PhysicoChemical, "\xE5", "Stefan-Boltzmann constant", "5.670374419184429453970e-8", "W m^-2 K^-4", Exact, "Stefan-Boltz. \xE5"},
    NamedConstant{PhysicoChemical, "c_1", "first radiation constant", "3.741771852192758011367e-16", "W m^2", Exact, "Radiation c1   "},
    NamedConstant{PhysicoChemical, "c_2", "second radiation constant", "1.438776877503933802146e-2", "m K", Exact, "Radiation c2   "},
    NamedConstant{PhysicoChemical, "b", "Wien wavelength constant", "2.897771955185172661478e-3", "m K", Exact, "Wien wavelength"},
    NamedConstant{PhysicoChemical, "b'", "Wien frequency constant", "5.878925757646824946606e10", "Hz K^-1", Exact, "Wien frequency "},
    NamedConstant{PhysicoChemical, "eV", "electron volt", "1.602176634e-19", "J", Exact, "Electron volt  "},

    NamedConstant{Adopted, "g_n", "standard gravity", "9.80665", "m s^-2", Exact, "Standard grav. "},
    NamedConstant{Adopted, "atm", "standard atmosphere", "101325", "Pa", Exact, "Standard atm.  "},
    NamedConstant{Adopted, "K_J-90", "Josephson constant, 1990", "483597.9e9", "Hz V^-1", Exact, "Josephson 1990 "},
    NamedConstant{Adopted, "R_K-90", "von Klitzing const., 1990", "25812.807", "\xEA", Exact, "Klitzing 1990  "},

    NamedConstant{Mathematics, "\xE3", "pi", "3.141592653589793238462", "", Exact, "Pi             "},
    NamedConstant{Mathematics, "e", "Euler's number", "2.718281828459045235360", "", Exact, "Euler's number "},
    NamedConstant{Mathematics, "gamma", "Euler-Mascheroni constant", "0.5772156649015328606065", "", Exact, "Euler's gamma  "},
    NamedConstant{Mathematics, "\xED", "golden ratio", "1.618033988749894848204", "", Exact, "Golden ratio   "},
    NamedConstant{Mathematics, "\xFB" "2", "square root of 2", "1.414213562373095048801", "", Exact, "Square root 2  "},
    NamedConstant{Mathematics, "ln 2", "natural logarithm of 2", "0.6931471805599453094172", "", Exact, "ln 2           "},
    NamedConstant{Mathematics, "ln 10", "natural logarithm of 10", "2.302585092994045684017", "", Exact, "ln 10          "},
};
// clang-format on

constexpr bool fits_the_window(const NamedConstant& c) {
  // Sizes count bytes, which equal characters because CP437 uses one byte for each. The value is
  // measured in its shown form, not as stored. Four texts only have an upper limit, but the
  // description must match its width exactly, since push_constant appends it without padding: "Pi"
  // is stored with 13 spaces after it. A symbol such as "\xE6" "0" is written as two literals
  // because a hex escape takes in every hex digit that follows it.
  return c.symbol.size() <= ConstantSymbolWidth && c.name.size() <= ConstantNameWidth &&
         shown_value(c.value).width() <= ConstantValueWidth && c.unit.size() <= ConstantUnitWidth &&
         c.description.size() == DescriptionWidth;
}
// Runs at compile time for the assertion below, so a row whose text is too long stops the build
// instead of spoiling the window's columns.
constexpr bool every_row_fits() {
  for (const NamedConstant& c : Table)
    if (!fits_the_window(c)) return false;
  return true;
}
static_assert(every_row_fits(), "each text fits its column; each description is 15 characters");

// A group is one run of rows, in the order of the enumeration.
constexpr bool groups_in_order() {
  // Starts at 1 because each row is compared with the one before it. Equal neighbours pass and a
  // step back fails: a Universal row (0) placed after an Electromagnetic one (1) gives 0 < 1 and
  // the result is false. Groups that never step back must each form a single run.
  for (std::size_t i = 1; i < Table.size(); ++i)
    if (Table[i].group < Table[i - 1].group) return false;
  return true;
}
// The rows are listed in table order, so changing the order of the enumerators means moving their
// rows as well.
static_assert(groups_in_order(), "the rows of a group stand together");

}  // namespace

std::string_view group_title(ConstantGroup group) {
  // There is no default case, so a compiler that checks switches over enumerations can point out a
  // group added without a title.
  switch (group) {
    case Universal:
      return "Universal";
    case Electromagnetic:
      return "Electromagnetic";
    case AtomicAndNuclear:
      return "Atomic and nuclear";
    case PhysicoChemical:
      return "Physico-chemical";
    case Adopted:
      return "Adopted values";
    case Mathematics:
      return "Mathematics";
  }
  // Reached only by a value that is none of the enumerators; the title is then empty. The other
  // returns view string literals, so a title stays valid for the whole run.
  return {};
}

// The span looks straight into the static table and never dangles. Positions in it are what
// choose_constant returns, so a row inserted in the middle shifts the index of every row after it.
std::span<const NamedConstant> constant_table() { return Table; }

// Works on a copy of the text, because the row only holds a view of a literal and the uncertainty
// has to be cut out before parsing. The text is parsed again on each call; no double is kept in
// the table.
double constant_value(const NamedConstant& constant) {
  // The uncertainty in parentheses stands between the digits and the exponent.
  std::string text(constant.value);
  // In "1.25663706212(19)e-6" the parentheses stand at 13 and 16, so 16 + 1 - 13 = 4 characters go
  // and "1.25663706212e-6" is left. Without the cut, parsing would stop at the parenthesis and
  // lose the exponent.
  const std::size_t open = text.find('(');
  // A text without parentheses passes through unchanged. One that opens a parenthesis must also
  // close it: with no closing one the count wraps around and the erase takes everything to the
  // end, exponent included.
  if (open != std::string::npos) text.erase(open, text.find(')', open) + 1 - open);
  double value = 0.0;
  // from_chars ignores the locale, so the point is the decimal separator on every system. The
  // general format takes both plain texts such as "101325" and ones with an exponent such as
  // "6.02214076e23". The result code is not looked at; a text that does not start with a number
  // would leave value at 0.0.
  std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
  return value;
}

std::optional<std::size_t> choose_constant(const DialogView& view) {
  // Line i is built from row i, with none skipped or sorted, so the index chosen in the window is
  // already the index into the table. The description is left out, as it is only needed once the
  // constant is pushed.
  std::vector<ListedConstant> lines;
  lines.reserve(Table.size());
  for (const NamedConstant& c : Table)
    lines.push_back({group_title(c.group), c.symbol, c.name, c.value, c.unit, c.exact});
  // An empty result passes through as it is, so the caller must test for it before indexing the
  // table.
  return choose_constant_line(view, lines);
}

// Only the working copy of X is written here; lifting the stack is not done in this function. The
// value goes into the part the mode shows: in imaginary mode the speed of light sets x.im to
// 299792458 and x.re keeps what it held.
void push_constant(Operation& op, const NamedConstant& constant) {
  op.description += constant.description;
  op.active(op.x) = constant_value(constant);
}

}  // namespace velmor

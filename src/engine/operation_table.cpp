// The operation table as data: 96 key codes, and for each its description, stack move, lift and
// operation.
#include "engine/operation_table.h"

#include "ops/arithmetic.h"
#include "ops/combinatorics.h"
#include "ops/conversions.h"
#include "ops/dialog_keys.h"
#include "ops/hyperbolic.h"
#include "ops/number_format_menu.h"
#include "ops/powers.h"
#include "ops/random_numbers.h"
#include "ops/stack_ops.h"
#include "ops/statistics.h"
#include "ops/time_conversions.h"
#include "ops/trigonometry.h"

namespace velmor {

using namespace keys;

namespace {

// Only six rows use Drop: the four arithmetic keys, 'P' and 'c'. Taking y does not by itself imply
// it, since 'W' and '%' are Keep, so set this column from what the operation leaves on the stack
// rather than from how many values it reads.
constexpr StackMove Drop = StackMove::Drop;
constexpr StackMove Keep = StackMove::Keep;
// Used by the Enter row alone, which also lifts: one push comes before enter_number runs and the
// Duplicate move follows it.
constexpr StackMove Duplicate = StackMove::Duplicate;
constexpr bool Lifts = true;  // the stack lifts before the operation runs
// Stays rules out only the push made ahead of the operation. Rows such as rotate_down and swap_x_y
// are Keep and Stays, so for them neither column asks for a movement and any reordering is left to
// the function itself.
constexpr bool Stays = false;

}  // namespace

// clang-format off: the table is aligned in columns so that a row reads as one line.
// Key, description (empty: the operation writes its own, or none), stack move, lift, operation.
constexpr std::array<OperationEntry, OperationTableSize> Table{{
    {Enter, "New number     ", Duplicate, Lifts, enter_number},
    {'W', "y to the powr.x", Keep, Stays, power_y_to_x},
    {'E', "exponential    ", Keep, Stays, exp_x},
    {AltE, "10 to the x    ", Keep, Stays, ten_to_x},
    {'r', "Random number  ", Keep, Stays, random_number},
    {'R', "Round x        ", Keep, Stays, round_x},
    {AltR, "", Keep, Stays, toggle_imaginary_mode},
    {'t', "Tangent x      ", Keep, Stays, tangent},
    {AltT, "Arc Tangent x  ", Keep, Stays, arc_tangent},
    {'y', "Change x sign  ", Keep, Stays, change_sign},
    {'Y', "", Keep, Stays, matrix_notice},
    {AltY, "Absolute value ", Keep, Stays, absolute_value},
    {'u', "Degrees mode   ", Keep, Stays, degrees_mode},
    {'i', "Radians mode   ", Keep, Stays, radians_mode},
    {'I', "", Keep, Stays, show_other_part},
    {'o', "Grads mode     ", Keep, Stays, grads_mode},
    {'p', "Pi             ", Keep, Lifts, push_pi},
    {'P', "Permutations   ", Drop, Stays, permutations},
    {'a', "Switch stacks  ", Keep, Stays, switch_stacks},
    {CtrlA, "Switch stacks  ", Keep, Stays, switch_stacks},
    {AltA, "", Keep, Stays, show_about},
    {AltShiftA, "", Keep, Stays, burp},
    {'s', "Sine           ", Keep, Stays, sine},
    {'S', "Statistics     ", Keep, Stays, statistics},
    {AltS, "Arc Sine x     ", Keep, Stays, arc_sine},
    {'d', "% difference   ", Keep, Stays, percent_difference},
    {CtrlD, "% difference   ", Keep, Stays, percent_difference},
    {'D', "DOS command:   ", Keep, Stays, run_command},
    {'f', "Cosine x       ", Keep, Stays, cosine},
    {CtrlF, "Cosine x       ", Keep, Stays, cosine},
    {'F', "Number format  ", Keep, Stays, choose_number_format},
    {AltF, "Arc Cosine x   ", Keep, Stays, arc_cosine},
    {'h', "Hyperbolic fnc.", Keep, Stays, hyperbolic_prefix_key},
    {AltH, "Inv. hyperbolic", Keep, Stays, inverse_hyperbolic_prefix_key},
    {'l', "Change x sign  ", Keep, Stays, change_sign},
    {'L', "ln(x) base e   ", Keep, Stays, natural_log},
    {AltL, "log(x) base 10 ", Keep, Stays, log10_x},
    {';', "Integrate      ", Keep, Stays, integrate_notice},
    {'z', "Square root x  ", Keep, Stays, square_root},
    {'Z', "Square of x    ", Keep, Stays, square_x},
    {'x', "1/x            ", Keep, Stays, reciprocal},
    {'X', "Clear x        ", Keep, Stays, clear_x},
    {AltX, "Swap x w/stack ", Keep, Stays, swap_x_with_position},
    {'c', "Combinations   ", Drop, Stays, combinations},
    {'C', "Clear stack    ", Keep, Stays, clear_stack},
    {AltC, "Swap x and y   ", Keep, Stays, swap_x_y},
    {'v', "Rotate down    ", Keep, Stays, rotate_down},
    {AltV, "Rotate stack up", Keep, Stays, rotate_up},
    {'b', "Last x value   ", Keep, Stays, recall_last_x},
    {CtrlB, "Last x value   ", Keep, Stays, recall_last_x},
    {'B', "Show prefix    ", Keep, Stays, show_prefix},
    {'n', "Store x in reg.", Keep, Stays, store_register},
    {'m', "Recall stored #", Keep, Lifts, recall_register},
    {'M', "->Rectilinear  ", Keep, Stays, polar_to_rectangular},
    {AltM, "->Polar coords.", Keep, Stays, rectangular_to_polar},
    {'>', "Radians->Deg   ", Keep, Stays, radians_to_degrees},
    {'<', "Deg->Radians   ", Keep, Stays, degrees_to_radians},
    {'!', "Factorial      ", Keep, Stays, factorial_x},
    {'\'', "hr->Hrs.min.sec", Keep, Stays, hours_to_hms},
    {Alt1, "hr->Hrs.min.sec", Keep, Stays, hours_to_hms},
    {':', "H.m.s->hours   ", Keep, Stays, hms_to_hours},
    {Alt5, "H.m.s->hours   ", Keep, Stays, hms_to_hours},
    {'%', "x percent of y ", Keep, Stays, percent_of_y},
    {Ctrl5, "x percent of y ", Keep, Stays, percent_of_y},
    {Delete, "", Keep, Stays, delete_active_part},
    {'+', "Add x+y        ", Drop, Stays, add_xy},
    {'-', "Subtract y-x   ", Drop, Stays, subtract_yx},
    {'*', "Multiply x*y   ", Drop, Stays, multiply_xy},
    {'/', "Divide y/x     ", Drop, Stays, divide_yx},
    // Known keys with no operation: they still pass through the whole dispatch frame.
    {'q', "", Keep, Stays, nullptr},
    {'Q', "", Keep, Stays, nullptr},
    {AltQ, "", Keep, Stays, nullptr},
    {'w', "", Keep, Stays, nullptr},
    {AltW, "", Keep, Stays, nullptr},
    {'e', "", Keep, Stays, nullptr},
    {'T', "", Keep, Stays, nullptr},
    {'U', "", Keep, Stays, nullptr},
    {AltU, "", Keep, Stays, nullptr},
    {AltI, "", Keep, Stays, nullptr},
    {'O', "", Keep, Stays, nullptr},
    {AltO, "", Keep, Stays, nullptr},
    {AltP, "", Keep, Stays, nullptr},
    {'A', "", Keep, Stays, nullptr},
    {AltD, "", Keep, Stays, nullptr},
    {'g', "", Keep, Stays, nullptr},
    {'G', "", Keep, Stays, nullptr},
    {AltG, "", Keep, Stays, nullptr},
    {'H', "", Keep, Stays, nullptr},
    {'j', "", Keep, Stays, nullptr},
    {AltZ, "", Keep, Stays, nullptr},
    {CtrlC, "", Keep, Stays, nullptr},
    {'V', "", Keep, Stays, nullptr},
    {AltB, "", Keep, Stays, nullptr},
    {'N', "", Keep, Stays, nullptr},
    {AltN, "", Keep, Stays, nullptr},
    {'?', "", Keep, Stays, nullptr},
}};
// clang-format on

// Every slot filled (a missing row would leave a zero code) and no code twice.
constexpr bool every_code_once(const std::array<OperationEntry, OperationTableSize>& table) {
  // Runs during compilation, so comparing all pairs (96 * 95 / 2 = 4560 at most) costs nothing
  // when the calculator starts.
  for (std::size_t i = 0; i < table.size(); ++i) {
    // An initializer list with too few rows still compiles, because std::array value-initializes
    // the rest and their key becomes 0. With 95 rows, Table[95].key is 0 and the check fails here.
    // A row too many is already a compile error.
    if (table[i].key == 0) return false;
    // Starting at i + 1 compares each pair once and keeps a row from being matched against itself.
    for (std::size_t j = i + 1; j < table.size(); ++j)
      if (table[i].key == table[j].key) return false;
  }
  return true;
}
// Adding a key means raising OperationTableSize in the header together with the new row. Two codes
// may share an operation, as 'd' and CtrlD do, but one code may not have two rows; that is why the
// first match in find_entry is also the only one.
static_assert(every_code_once(Table), "each of the 96 codes appears exactly once");

// The description line holds 15 characters: a description is that long, or empty.
constexpr bool descriptions_fit(const std::array<OperationEntry, OperationTableSize>& table) {
  // The size includes the trailing blanks, so "Pi" needs 13 of them to reach 15. Rows with an
  // empty description, such as AltR, skip the width test.
  for (const OperationEntry& e : table)
    if (!e.description.empty() && e.description.size() != DescriptionWidth) return false;
  return true;
}
static_assert(descriptions_fit(Table), "every description is 15 characters or empty");

// Table is constexpr and so local to this source file; this copy is the one with external linkage
// that the header declares. Its initializer is a constant expression, so the table is filled
// before any dynamic initialization runs and other static objects may look keys up in it.
const std::array<OperationEntry, OperationTableSize> OperationTable = Table;

// A linear search by exact code, so case matters: 'W' finds power_y_to_x while 'w' finds a row
// without an operation. The pointer refers into OperationTable and stays valid for the whole run;
// callers neither free it nor write through it.
const OperationEntry* find_entry(KeyCode key) {
  // The loop variable has to be a reference, because its address is returned; a copy would leave
  // the caller with a dangling pointer.
  for (const OperationEntry& e : OperationTable)
    if (e.key == key) return &e;
  // Codes without a row end here, for example the digits. This differs from a known but unbound
  // key such as 'q', which returns an entry whose run is nullptr.
  return nullptr;
}

// Folds two cases into one nullptr: '5' has no row and 'q' has a row with no function, while '+'
// gives add_xy. A caller that must tell an unknown key from an unbound one needs find_entry
// instead.
OperationFn find_operation(KeyCode key) {
  const OperationEntry* e = find_entry(key);
  return e == nullptr ? nullptr : e->run;
}

}  // namespace velmor

// The operation table as data: 96 key codes and the operation each is bound to.
#include "engine/operation_table.h"

#include "ops/stack_ops.h"
#include "ops/arithmetic.h"
#include "ops/combinatorics.h"
#include "ops/conversions.h"
#include "ops/powers.h"
#include "ops/statistics.h"
#include "ops/trigonometry.h"
#include "ops/dialog_keys.h"
#include "ops/random_numbers.h"
#include "ops/hyperbolic.h"
#include "ops/time_conversions.h"
#include "ops/number_format_menu.h"

namespace velmor {

using namespace keys;

constexpr std::array<OperationEntry, OperationTableSize> Table{{
    {Enter, enter_number},
    {'W', power_y_to_x},
    {'E', exp_x},
    {alt(18), ten_to_x},
    {'r', random_number},
    {'R', round_x},
    {alt(19), toggle_imaginary_mode},
    {'t', tangent},
    {alt(20), arc_tangent},
    {'y', change_sign},
    {'Y', matrix_notice},
    {alt(21), absolute_value},
    {'u', degrees_mode},
    {'i', radians_mode},
    {'I', show_other_part},
    {'o', grads_mode},
    {'p', push_pi},
    {'P', permutations},
    {'a', switch_stacks},
    {CtrlA, switch_stacks},
    {AltA, show_about},
    {AltShiftA, burp},
    {'s', sine},
    {'S', statistics},
    {alt(31), arc_sine},
    {'d', percent_difference},
    {CtrlD, percent_difference},
    {'D', run_command},
    {'f', cosine},
    {CtrlF, cosine},
    {'F', choose_number_format},
    {alt(33), arc_cosine},
    {'h', hyperbolic_prefix_key},
    {alt(35), inverse_hyperbolic_prefix_key},
    {'l', change_sign},
    {'L', natural_log},
    {alt(38), log10_x},
    {';', integrate_notice},
    {'z', square_root},
    {'Z', square_x},
    {'x', reciprocal},
    {'X', clear_x},
    {alt(45), swap_x_with_position},
    {'c', combinations},
    {'C', clear_stack},
    {alt(46), swap_x_y},
    {'v', rotate_down},
    {alt(47), rotate_up},
    {'b', recall_last_x},
    {CtrlB, recall_last_x},
    {'B', show_prefix},
    {'n', store_register},
    {'m', recall_register},
    {'M', polar_to_rectangular},
    {alt(50), rectangular_to_polar},
    {'>', radians_to_degrees},
    {'<', degrees_to_radians},
    {'!', factorial_x},
    {'\'', hours_to_hms},
    {Alt1, hours_to_hms},
    {':', hms_to_hours},
    {Alt5, hms_to_hours},
    {'%', percent_of_y},
    {Ctrl5, percent_of_y},
    {Delete, delete_active_part},
    {'+', add_xy},
    {'-', subtract_yx},
    {'*', multiply_xy},
    {'/', divide_yx},
    // Known keys with no operation: they still pass through the whole dispatch frame.
    {'q', nullptr},
    {'Q', nullptr},
    {alt(16), nullptr},
    {'w', nullptr},
    {alt(17), nullptr},
    {'e', nullptr},
    {'T', nullptr},
    {'U', nullptr},
    {alt(22), nullptr},
    {alt(23), nullptr},
    {'O', nullptr},
    {alt(24), nullptr},
    {alt(25), nullptr},
    {'A', nullptr},
    {alt(32), nullptr},
    {'g', nullptr},
    {'G', nullptr},
    {alt(34), nullptr},
    {'H', nullptr},
    {'j', nullptr},
    {alt(44), nullptr},
    {CtrlC, nullptr},
    {'V', nullptr},
    {alt(48), nullptr},
    {'N', nullptr},
    {alt(49), nullptr},
    {'?', nullptr},
}};

// Every slot filled (a missing row would leave a zero code) and no code twice.
constexpr bool every_code_once(const std::array<OperationEntry, OperationTableSize>& table) {
  for (std::size_t i = 0; i < table.size(); ++i) {
    if (table[i].key == 0) return false;
    for (std::size_t j = i + 1; j < table.size(); ++j)
      if (table[i].key == table[j].key) return false;
  }
  return true;
}
static_assert(every_code_once(Table), "each of the 96 codes appears exactly once");

const std::array<OperationEntry, OperationTableSize> OperationTable = Table;

OperationFn find_operation(KeyCode key) {
  for (const OperationEntry& e : OperationTable)
    if (e.key == key) return e.run;
  return nullptr;
}

}  // namespace velmor

// The key table as data: every key's operation or control function, its description, stack
// move and lift, and how it meets a typed number, last x, the trail, the screen, a recording
// and the help window; checked when compiling, against the key map's labels too.
#include "engine/key_table.h"

#include <algorithm>
#include <vector>

#include "engine/asking_keys.h"
#include "engine/control_keys.h"
#include "engine/keystroke_programs.h"
#include "engine/plot_keys.h"
#include "engine/trail_recording.h"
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
#include "platform/key_names.h"
#include "screen/key_map.h"

namespace velmor {

using namespace keys;

namespace {

// These short names let a table row fit on one line. Drop stands on six rows: + - * / and the two
// counting keys P and c. W, % and d also work with y in their descriptions but are marked Keep, so
// the move has to be read from the row and not guessed from the description.
constexpr StackMove Drop = StackMove::Drop;
constexpr StackMove Keep = StackMove::Keep;
// Enter is the only row with this move, and it lifts as well.
constexpr StackMove Duplicate = StackMove::Duplicate;
// Three rows lift: Enter, p and m. The last x keys, b and Ctrl-B, are marked Stays although they
// also bring a value back.
constexpr bool Lifts = true;  // the stack lifts before the operation runs
constexpr bool Stays = false;
constexpr Typing Stores = Typing::Stores;
// Two rows carry this, y and l, and both run change_sign when no number is being typed.
constexpr Typing Sign = Typing::Sign;
// A row marked Apart gets nothing from the dispatch frame, so its control function must finish the
// typed number itself where that matters. record_program_key and play_program_key do so by calling
// finish_typed_number before they ask for a slot. A new Apart key that reads X needs the same
// care.
constexpr Typing Apart = Typing::Apart;
constexpr LastX SavesX = LastX::Saves;
// The last x keys b and Ctrl-B need this: the frame saves X before the key runs, so with SavesX
// the recall would find the present X in place of the value it is meant to bring back. The keys
// that only ask, show or undo carry it too, so that using them does not disturb last x.
constexpr LastX KeepsX = LastX::Keeps;
constexpr TrailValue WithX = TrailValue::Shown;
constexpr TrailValue NoX = TrailValue::None;  // a mode, a stack switch or a view: X as it was
constexpr std::string_view Anywhere = "";
constexpr std::string_view CommandKey = "the command key";  // hands the screen to a shell
constexpr std::string_view PlotWindow = "the plot window";  // draws in the screen's cells
constexpr Recorded Kept = Recorded::Kept;
// Ctrl-R is the only row with this. If a recording kept it, each later play would reach it, and
// record_program_key answers a play with the refusal tone.
constexpr Recorded Ends = Recorded::Ends;
// Place 0 and no words. A row such as Alt-A with {0, "About"} is left out of the help window just
// the same, but still gives the line front end something to say.
constexpr HelpListing Unlisted{};

}  // namespace

// The operation keys first, in their fixed order (the first row of a code is the one that
// counts), then the keys that work on the whole calculator.
// Key, description (empty: the operation writes its own, or none), stack move, lift,
// operation, control function, typed number, last x, trail value, needs the full screen,
// recorded, help listing. Aligned in columns so that a row reads as one line.
// clang-format off
constexpr std::array<KeyRow, KeyTableSize> Table{{
    {Enter,    "New number     ", Duplicate, Lifts, enter_number,                  nullptr,            Stores, SavesX, WithX, Anywhere,   Kept, Unlisted},
    {'W',      "y to the powr.x", Keep,      Stays, power_y_to_x,                  nullptr,            Stores, SavesX, WithX, Anywhere,   Kept, Unlisted},
    {'E',      "exponential    ", Keep,      Stays, exp_x,                         nullptr,            Stores, SavesX, WithX, Anywhere,   Kept, Unlisted},
    {AltE,     "10 to the x    ", Keep,      Stays, ten_to_x,                      nullptr,            Stores, SavesX, WithX, Anywhere,   Kept, Unlisted},
    {'r',      "Random number  ", Keep,      Stays, random_number,                 nullptr,            Stores, SavesX, WithX, Anywhere,   Kept, Unlisted},
    {'R',      "Round x        ", Keep,      Stays, round_x,                       nullptr,            Stores, SavesX, WithX, Anywhere,   Kept, Unlisted},
    {AltR,     "",                Keep,      Stays, toggle_imaginary_mode,         nullptr,            Stores, SavesX, NoX,   Anywhere,   Kept, {0, "Real or imaginary part"}},
    {'t',      "Tangent x      ", Keep,      Stays, tangent,                       nullptr,            Stores, SavesX, WithX, Anywhere,   Kept, Unlisted},
    {AltT,     "Arc Tangent x  ", Keep,      Stays, arc_tangent,                   nullptr,            Stores, SavesX, WithX, Anywhere,   Kept, Unlisted},
    {'y',      "Change x sign  ", Keep,      Stays, change_sign,                   nullptr,            Sign,   SavesX, WithX, Anywhere,   Kept, Unlisted},
    {'Y',      "",                Keep,      Stays, matrix_notice,                 nullptr,            Stores, SavesX, NoX,   Anywhere,   Kept, {0, "Matrix functions"}},
    {AltY,     "Absolute value ", Keep,      Stays, absolute_value,                nullptr,            Stores, SavesX, WithX, Anywhere,   Kept, Unlisted},
    {'u',      "Degrees mode   ", Keep,      Stays, degrees_mode,                  nullptr,            Stores, SavesX, NoX,   Anywhere,   Kept, Unlisted},
    {'i',      "Radians mode   ", Keep,      Stays, radians_mode,                  nullptr,            Stores, SavesX, NoX,   Anywhere,   Kept, Unlisted},
    {'I',      "",                Keep,      Stays, show_other_part,               nullptr,            Stores, SavesX, NoX,   Anywhere,   Kept, {0, "Show the other part"}},
    {'o',      "Grads mode     ", Keep,      Stays, grads_mode,                    nullptr,            Stores, SavesX, NoX,   Anywhere,   Kept, Unlisted},
    {'p',      "Pi             ", Keep,      Lifts, push_pi,                       nullptr,            Stores, SavesX, WithX, Anywhere,   Kept, Unlisted},
    {'P',      "Permutations   ", Drop,      Stays, permutations,                  nullptr,            Stores, SavesX, WithX, Anywhere,   Kept, Unlisted},
    {'a',      "Switch stacks  ", Keep,      Stays, switch_stacks,                 nullptr,            Stores, SavesX, NoX,   Anywhere,   Kept, Unlisted},
    {CtrlA,    "Switch stacks  ", Keep,      Stays, switch_stacks,                 nullptr,            Stores, SavesX, NoX,   Anywhere,   Kept, Unlisted},
    {AltA,     "",                Keep,      Stays, show_about,                    nullptr,            Stores, SavesX, NoX,   Anywhere,   Kept, {0, "About"}},
    {AltShiftA, "",                Keep,      Stays, burp,                          nullptr,            Stores, SavesX, NoX,   Anywhere,   Kept, {0, "Burp"}},
    {'s',      "Sine           ", Keep,      Stays, sine,                          nullptr,            Stores, SavesX, WithX, Anywhere,   Kept, Unlisted},
    {'S',      "Statistics     ", Keep,      Stays, statistics,                    nullptr,            Stores, SavesX, NoX,   Anywhere,   Kept, Unlisted},
    {AltS,     "Arc Sine x     ", Keep,      Stays, arc_sine,                      nullptr,            Stores, SavesX, WithX, Anywhere,   Kept, Unlisted},
    {'d',      "% difference   ", Keep,      Stays, percent_difference,            nullptr,            Stores, SavesX, WithX, Anywhere,   Kept, Unlisted},
    {CtrlD,    "% difference   ", Keep,      Stays, percent_difference,            nullptr,            Stores, SavesX, WithX, Anywhere,   Kept, Unlisted},
    {'D',      "DOS command:   ", Keep,      Stays, run_command,                   nullptr,            Stores, SavesX, NoX,   CommandKey, Kept, Unlisted},
    {'f',      "Cosine x       ", Keep,      Stays, cosine,                        nullptr,            Stores, SavesX, WithX, Anywhere,   Kept, Unlisted},
    {CtrlF,    "Cosine x       ", Keep,      Stays, cosine,                        nullptr,            Stores, SavesX, WithX, Anywhere,   Kept, Unlisted},
    {'F',      "Number format  ", Keep,      Stays, choose_number_format,          nullptr,            Stores, SavesX, NoX,   Anywhere,   Kept, Unlisted},
    {AltF,     "Arc Cosine x   ", Keep,      Stays, arc_cosine,                    nullptr,            Stores, SavesX, WithX, Anywhere,   Kept, Unlisted},
    {'h',      "Hyperbolic fnc.", Keep,      Stays, hyperbolic_prefix_key,         nullptr,            Stores, SavesX, NoX,   Anywhere,   Kept, Unlisted},
    {AltH,     "Inv. hyperbolic", Keep,      Stays, inverse_hyperbolic_prefix_key, nullptr,            Stores, SavesX, NoX,   Anywhere,   Kept, Unlisted},
    {'l',      "Change x sign  ", Keep,      Stays, change_sign,                   nullptr,            Sign,   SavesX, WithX, Anywhere,   Kept, Unlisted},
    {'L',      "ln(x) base e   ", Keep,      Stays, natural_log,                   nullptr,            Stores, SavesX, WithX, Anywhere,   Kept, Unlisted},
    {AltL,     "log(x) base 10 ", Keep,      Stays, log10_x,                       nullptr,            Stores, SavesX, WithX, Anywhere,   Kept, Unlisted},
    {';',      "Integrate      ", Keep,      Stays, integrate_notice,              nullptr,            Stores, SavesX, NoX,   Anywhere,   Kept, Unlisted},
    {'z',      "Square root x  ", Keep,      Stays, square_root,                   nullptr,            Stores, SavesX, WithX, Anywhere,   Kept, Unlisted},
    {'Z',      "Square of x    ", Keep,      Stays, square_x,                      nullptr,            Stores, SavesX, WithX, Anywhere,   Kept, Unlisted},
    {'x',      "1/x            ", Keep,      Stays, reciprocal,                    nullptr,            Stores, SavesX, WithX, Anywhere,   Kept, Unlisted},
    {'X',      "Clear x        ", Keep,      Stays, clear_x,                       nullptr,            Stores, SavesX, WithX, Anywhere,   Kept, Unlisted},
    {AltX,     "Swap x w/stack ", Keep,      Stays, swap_x_with_position,          nullptr,            Stores, SavesX, WithX, Anywhere,   Kept, Unlisted},
    {'c',      "Combinations   ", Drop,      Stays, combinations,                  nullptr,            Stores, SavesX, WithX, Anywhere,   Kept, Unlisted},
    {'C',      "Clear stack    ", Keep,      Stays, clear_stack,                   nullptr,            Stores, SavesX, WithX, Anywhere,   Kept, Unlisted},
    {AltC,     "Swap x and y   ", Keep,      Stays, swap_x_y,                      nullptr,            Stores, SavesX, WithX, Anywhere,   Kept, Unlisted},
    {'v',      "Rotate down    ", Keep,      Stays, rotate_down,                   nullptr,            Stores, SavesX, WithX, Anywhere,   Kept, Unlisted},
    {AltV,     "Rotate stack up", Keep,      Stays, rotate_up,                     nullptr,            Stores, SavesX, WithX, Anywhere,   Kept, Unlisted},
    {'b',      "Last x value   ", Keep,      Stays, recall_last_x,                 nullptr,            Stores, KeepsX, WithX, Anywhere,   Kept, Unlisted},
    {CtrlB,    "Last x value   ", Keep,      Stays, recall_last_x,                 nullptr,            Stores, KeepsX, WithX, Anywhere,   Kept, Unlisted},
    {'B',      "Show prefix    ", Keep,      Stays, show_prefix,                   nullptr,            Stores, SavesX, NoX,   Anywhere,   Kept, Unlisted},
    {'n',      "Store x in reg.", Keep,      Stays, store_register,                nullptr,            Stores, SavesX, WithX, Anywhere,   Kept, Unlisted},
    {'m',      "Recall stored #", Keep,      Lifts, recall_register,               nullptr,            Stores, SavesX, WithX, Anywhere,   Kept, Unlisted},
    {'M',      "->Rectilinear  ", Keep,      Stays, polar_to_rectangular,          nullptr,            Stores, SavesX, WithX, Anywhere,   Kept, Unlisted},
    {AltM,     "->Polar coords.", Keep,      Stays, rectangular_to_polar,          nullptr,            Stores, SavesX, WithX, Anywhere,   Kept, Unlisted},
    {'>',      "Radians->Deg   ", Keep,      Stays, radians_to_degrees,            nullptr,            Stores, SavesX, WithX, Anywhere,   Kept, Unlisted},
    {'<',      "Deg->Radians   ", Keep,      Stays, degrees_to_radians,            nullptr,            Stores, SavesX, WithX, Anywhere,   Kept, Unlisted},
    {'!',      "Factorial      ", Keep,      Stays, factorial_x,                   nullptr,            Stores, SavesX, WithX, Anywhere,   Kept, Unlisted},
    {'\'',     "hr->Hrs.min.sec", Keep,      Stays, hours_to_hms,                  nullptr,            Stores, SavesX, NoX,   Anywhere,   Kept, Unlisted},
    {Alt1,     "hr->Hrs.min.sec", Keep,      Stays, hours_to_hms,                  nullptr,            Stores, SavesX, NoX,   Anywhere,   Kept, Unlisted},
    {':',      "H.m.s->hours   ", Keep,      Stays, hms_to_hours,                  nullptr,            Stores, SavesX, NoX,   Anywhere,   Kept, Unlisted},
    {Alt5,     "H.m.s->hours   ", Keep,      Stays, hms_to_hours,                  nullptr,            Stores, SavesX, NoX,   Anywhere,   Kept, Unlisted},
    {'%',      "x percent of y ", Keep,      Stays, percent_of_y,                  nullptr,            Stores, SavesX, WithX, Anywhere,   Kept, Unlisted},
    {Ctrl5,    "x percent of y ", Keep,      Stays, percent_of_y,                  nullptr,            Stores, SavesX, WithX, Anywhere,   Kept, Unlisted},
    {Delete,   "",                Keep,      Stays, delete_active_part,            nullptr,            Stores, SavesX, WithX, Anywhere,   Kept, {0, "Delete the part shown"}},
    {'+',      "Add x+y        ", Drop,      Stays, add_xy,                        nullptr,            Stores, SavesX, WithX, Anywhere,   Kept, Unlisted},
    {'-',      "Subtract y-x   ", Drop,      Stays, subtract_yx,                   nullptr,            Stores, SavesX, WithX, Anywhere,   Kept, Unlisted},
    {'*',      "Multiply x*y   ", Drop,      Stays, multiply_xy,                   nullptr,            Stores, SavesX, WithX, Anywhere,   Kept, Unlisted},
    {'/',      "Divide y/x     ", Drop,      Stays, divide_yx,                     nullptr,            Stores, SavesX, WithX, Anywhere,   Kept, Unlisted},
    // Known keys with no operation: they still pass through the whole dispatch frame.
    {'q',      "",                Keep,      Stays, nullptr,                       nullptr,            Stores, SavesX, WithX, Anywhere,   Kept, Unlisted},
    {'Q',      "",                Keep,      Stays, nullptr,                       nullptr,            Stores, SavesX, WithX, Anywhere,   Kept, Unlisted},
    {AltQ,     "",                Keep,      Stays, nullptr,                       nullptr,            Stores, SavesX, WithX, Anywhere,   Kept, Unlisted},
    {'w',      "",                Keep,      Stays, nullptr,                       nullptr,            Stores, SavesX, WithX, Anywhere,   Kept, Unlisted},
    {AltW,     "",                Keep,      Stays, nullptr,                       nullptr,            Stores, SavesX, WithX, Anywhere,   Kept, Unlisted},
    {'e',      "",                Keep,      Stays, nullptr,                       nullptr,            Stores, SavesX, WithX, Anywhere,   Kept, Unlisted},
    {'T',      "",                Keep,      Stays, nullptr,                       nullptr,            Stores, SavesX, WithX, Anywhere,   Kept, Unlisted},
    {'U',      "",                Keep,      Stays, nullptr,                       nullptr,            Stores, SavesX, WithX, Anywhere,   Kept, Unlisted},
    {AltU,     "",                Keep,      Stays, nullptr,                       nullptr,            Stores, SavesX, WithX, Anywhere,   Kept, Unlisted},
    {AltI,     "",                Keep,      Stays, nullptr,                       nullptr,            Stores, SavesX, WithX, Anywhere,   Kept, Unlisted},
    {'O',      "",                Keep,      Stays, nullptr,                       nullptr,            Stores, SavesX, WithX, Anywhere,   Kept, Unlisted},
    {AltO,     "",                Keep,      Stays, nullptr,                       nullptr,            Stores, SavesX, WithX, Anywhere,   Kept, Unlisted},
    {AltP,     "",                Keep,      Stays, nullptr,                       nullptr,            Stores, SavesX, WithX, Anywhere,   Kept, Unlisted},
    {'A',      "",                Keep,      Stays, nullptr,                       nullptr,            Stores, SavesX, WithX, Anywhere,   Kept, Unlisted},
    {AltD,     "",                Keep,      Stays, nullptr,                       nullptr,            Stores, SavesX, WithX, Anywhere,   Kept, Unlisted},
    {'g',      "",                Keep,      Stays, nullptr,                       nullptr,            Stores, SavesX, WithX, Anywhere,   Kept, Unlisted},
    {'G',      "",                Keep,      Stays, nullptr,                       nullptr,            Stores, SavesX, WithX, Anywhere,   Kept, Unlisted},
    {AltG,     "",                Keep,      Stays, nullptr,                       nullptr,            Stores, SavesX, WithX, Anywhere,   Kept, Unlisted},
    {'H',      "",                Keep,      Stays, nullptr,                       nullptr,            Stores, SavesX, WithX, Anywhere,   Kept, Unlisted},
    {'j',      "",                Keep,      Stays, nullptr,                       nullptr,            Stores, SavesX, WithX, Anywhere,   Kept, Unlisted},
    {AltZ,     "",                Keep,      Stays, nullptr,                       nullptr,            Stores, SavesX, WithX, Anywhere,   Kept, Unlisted},
    {CtrlC,    "",                Keep,      Stays, nullptr,                       copy_x,             Stores, SavesX, WithX, Anywhere,   Kept, {3, "copy X"}},
    {'V',      "",                Keep,      Stays, nullptr,                       nullptr,            Stores, SavesX, WithX, Anywhere,   Kept, Unlisted},
    {AltB,     "",                Keep,      Stays, nullptr,                       nullptr,            Stores, SavesX, WithX, Anywhere,   Kept, Unlisted},
    {'N',      "",                Keep,      Stays, nullptr,                       nullptr,            Stores, SavesX, WithX, Anywhere,   Kept, Unlisted},
    {AltN,     "",                Keep,      Stays, nullptr,                       nullptr,            Stores, SavesX, WithX, Anywhere,   Kept, Unlisted},
    {'?',      "",                Keep,      Stays, nullptr,                       help,               Apart,  KeepsX, WithX, Anywhere,   Kept, {8, "help"}},
    // The keys beyond the operation keys: they work on the whole calculator.
    {CtrlZ,    "",                Keep,      Stays, nullptr,                       undo_key,           Apart,  KeepsX, WithX, Anywhere,   Kept, {1, "undo"}},
    {CtrlY,    "",                Keep,      Stays, nullptr,                       redo_key,           Apart,  KeepsX, WithX, Anywhere,   Kept, {2, "redo"}},
    {CtrlR,    "",                Keep,      Stays, nullptr,                       record_program_key, Apart,  KeepsX, WithX, Anywhere,   Ends, {4, "record program"}},
    {CtrlP,    "",                Keep,      Stays, nullptr,                       play_program_key,   Apart,  KeepsX, WithX, Anywhere,   Kept, {5, "play program"}},
    {CtrlL,    "",                Keep,      Stays, nullptr,                       redraw,             Apart,  KeepsX, WithX, Anywhere,   Kept, {6, "redraw"}},
    {F1,       "",                Keep,      Stays, nullptr,                       help,               Apart,  KeepsX, WithX, Anywhere,   Kept, {7, "help"}},
    {CtrlK,    "",                Keep,      Stays, nullptr,                       constants,          Apart,  KeepsX, WithX, Anywhere,   Kept, {9, "constants"}},
    {CtrlT,    "",                Keep,      Stays, nullptr,                       open_trail,         Stores, KeepsX, WithX, Anywhere,   Kept, {10, "trail"}},
    {CtrlG,    "",                Keep,      Stays, nullptr,                       plot_key,           Stores, KeepsX, WithX, PlotWindow, Kept, {12, "plot"}},
    // The asking keys: they say something in line mode and change nothing anywhere.
    {CtrlX,    "",                Keep,      Stays, nullptr,                       say_x_again,        Apart,  KeepsX, WithX, Anywhere,   Kept, {13, "say X (line mode)"}},
    {CtrlW,    "",                Keep,      Stays, nullptr,                       read_stack_out,     Apart,  KeepsX, WithX, Anywhere,   Kept, {14, "read the stack (line mode)"}},
    {CtrlO,    "",                Keep,      Stays, nullptr,                       say_modes,          Apart,  KeepsX, WithX, Anywhere,   Kept, {15, "say the modes (line mode)"}},
    {CtrlE,    "",                Keep,      Stays, nullptr,                       explain_next_key,   Apart,  KeepsX, WithX, Anywhere,   Kept, {16, "say what a key does (line mode)"}},
    {Escape,   "",                Keep,      Stays, nullptr,                       nullptr,            Stores, KeepsX, WithX, Anywhere,   Kept, {11, "quits and saves"}},
}};
// clang-format on

namespace {

using Rows = std::array<KeyRow, KeyTableSize>;

// Every slot filled (a missing row would leave a zero code) and no code twice.
constexpr bool every_code_once(const Rows& table) {
  // Each pair of rows is compared once, because j starts just after i. For 110 rows that is 5995
  // comparisons, all made while compiling and none when the program runs.
  for (std::size_t i = 0; i < table.size(); ++i) {
    // An array with fewer initializers than elements fills the rest with zeros, and the compiler
    // accepts that silently. Raising KeyTableSize to 111 without adding a row would leave a last
    // row with key 0, which is caught here; a row too many does not compile in the first place.
    if (table[i].key == 0) return false;
    for (std::size_t j = i + 1; j < table.size(); ++j)
      if (table[i].key == table[j].key) return false;
  }
  return true;
}
// The index below depends on this. Two rows with one code would stand side by side in it, and
// find_key would only ever return the one that comes first in the table, leaving the other without
// effect.
static_assert(every_code_once(Table), "each code has exactly one row");

// The description line holds 15 characters: a description is that long, or empty.
constexpr bool descriptions_fit(const Rows& table) {
  // The blanks at the end of a description count: "New number" has 10 characters and needs 5
  // blanks to reach 15. An empty description passes, since the operation may write its own or have
  // none.
  for (const KeyRow& row : table)
    if (!row.description.empty() && row.description.size() != DescriptionWidth) return false;
  return true;
}
// When this fails after a description was edited, its padding has to be adjusted and not the
// width: stop_description and recording_description fill their texts to the same DescriptionWidth.
static_assert(descriptions_fit(Table), "every description is 15 characters or empty");

// A number word of a key string ("-40") types its sign with the key language's sign key.
constexpr bool sign_key_turns_the_sign(const Rows& table) {
  // The first row with the code decides, which is enough because the check above has shown that no
  // code occurs twice.
  for (const KeyRow& row : table)
    if (row.key == SignKey) return row.typing == Typing::Sign;
  // A table with no row at all for the sign key fails too, not just one whose row has another
  // typing mode.
  return false;
}
// With Stores on that row, the sign key would store the number being typed instead of changing its
// sign, and a negative number in a key string would not come out as written.
static_assert(sign_key_turns_the_sign(Table), "the key language's sign key is a Sign row");

// (Whether a row has an operation or a control function is checked by the tests: a function's
// address is not a constant to every compiler, under the sanitizers.)

// The help window lists its keys at places 1, 2, ... with no gap and no place twice.
constexpr bool help_places_run_on(const Rows& table) {
  // The rows with a place are counted first, and that count is then the highest place allowed. The
  // table has 16 such rows, so the places must be exactly 1 to 16.
  int listed = 0;
  for (const KeyRow& row : table)
    if (row.help.place != 0) ++listed;
  // Checking the places from 1 up to the count is enough to catch every mistake. If two rows
  // shared place 5, found would be 2 there; if a row had place 17 among 16 listed rows, one of the
  // places 1 to 16 would be left with found at 0. A negative place is counted as listed but never
  // found, so it fails in the same way.
  for (int place = 1; place <= listed; ++place) {
    int found = 0;
    // A row counts for its place only if it also has words to show, so a listed key without a text
    // makes the check fail as if its place were missing.
    for (const KeyRow& row : table)
      if (row.help.place == place && !row.help.does.empty()) ++found;
    if (found != 1) return false;
  }
  return true;
}
// To add a key in the middle of the help window, the places after it must all move up by one.
// help_keys also relies on this check: with no place used twice, its sort has just one possible
// result.
static_assert(help_places_run_on(Table), "the help places are 1 to n, each once");

// A plain search through all rows will do, as it is called only by the compile-time check below.
// Look-ups at run time go through find_key and its sorted index.
constexpr bool has_row(const Rows& table, KeyCode key) {
  for (const KeyRow& row : table)
    if (row.key == key) return true;
  return false;
}

// Every label of the key map stands for a key of the table, so that a click runs what it says.
constexpr bool labels_have_rows(const Rows& table) {
  // A box carries up to three codes, for the shifted, plain and Alt label. Code 0 marks a label
  // that is not there and must be skipped, because every_code_once lets no row have code 0 and the
  // search for it would always fail.
  for (const KeyBox& box : KeyMap)
    for (KeyCode code : {box.shift_code, box.plain_code, box.alt_code})
      if (code != 0 && !has_row(table, code)) return false;
  // The small keys have one code each, and 0 is skipped here for the same reason.
  for (const SmallKey& key : SmallKeys)
    if (key.code != 0 && !has_row(table, key.code)) return false;
  return true;
}
// The check goes one way only: a key may be in the table without a label on the map, but removing
// a row whose label is still drawn stops the build. Otherwise find_key would return nullptr for
// the code behind that label.
static_assert(labels_have_rows(Table), "every key map label names a key of the table");

// Each code with its row, in the order of the codes: find_key runs for every key.
struct CodeRow {
  // The code is copied here so that the search compares these small entries and touches a full row
  // only once it has found the right one.
  KeyCode key;
  // The row's position in the table, counted from 0. One byte is enough as long as the assertion
  // on KeyTableSize below holds.
  std::uint8_t row;
};
// An insertion sort written out by hand, because std::sort can be used in a constant expression
// only from C++20 on. Its quadratic cost falls on the compiler and not on the running program. The
// table itself keeps its order, and only the index is sorted.
constexpr std::array<CodeRow, KeyTableSize> rows_by_code(const Rows& table) {
  std::array<CodeRow, KeyTableSize> index{};
  for (std::size_t i = 0; i < table.size(); ++i) {
    // Before each round the first i entries of the index are in ascending order of code, and the
    // round puts row i into its place among them.
    std::size_t j = i;
    // Larger codes move up one place until the gap is where the new code belongs. With rows 0 to 2
    // holding W (87), E (69) and r (114), the index grows from {87,0} to {69,1} {87,0}, and then
    // to {69,1} {87,0} {114,2}. The test j > 0 comes first so that index[j - 1] is never read
    // before the start of the array.
    for (; j > 0 && index[j - 1].key > table[i].key; --j) index[j] = index[j - 1];
    index[j] = CodeRow{table[i].key, static_cast<std::uint8_t>(i)};
  }
  return index;
}
// 256 rows have places 0 to 255, all that a byte can hold. In a table of 257 rows the last place
// would wrap to 0, and its key would act as the first row, Enter.
static_assert(KeyTableSize <= 256, "a row's place fits the index");
// Being constexpr, the index is complete before any code runs, so a look-up needs no set-up call
// and cannot come too early. It follows every change of the table without being edited.
constexpr std::array<CodeRow, KeyTableSize> RowsByCode = rows_by_code(Table);

}  // namespace

// Table is constexpr and so private to this source file, while this copy is the one the header
// declares extern for everyone else. The checks above were made on Table and hold here because the
// copy is exact. Rows are edited in Table only.
const std::array<KeyRow, KeyTableSize> KeyTable = Table;

// A binary search in the sorted index, at most about seven steps for 110 keys. The result points
// into KeyTable, so it stays valid for the whole run and the caller must not free it. It is
// nullptr for an unknown code, which callers have to test before they use the row.
const KeyRow* find_key(KeyCode key) {
  // lower_bound gives the first entry whose code is not below the key. It calls the comparison
  // with the entry first and the key second, so the two parameters, which differ in type, cannot
  // change places.
  const auto at = std::lower_bound(RowsByCode.begin(), RowsByCode.end(), key,
                                   [](const CodeRow& entry, KeyCode k) { return entry.key < k; });
  // Both tests are needed. A key above every known code gives the end of the index, which must not
  // be read, so that test comes first; an unknown key between two known ones gives the next larger
  // code, which the comparison then rejects. The index holds only the position, and the row itself
  // is taken from KeyTable.
  return at != RowsByCode.end() && at->key == key ? &KeyTable[at->row] : nullptr;
}

// nullptr has two meanings here: the code is unknown, or its row has no operation, as with q or
// Ctrl-Z. A caller that must tell them apart has to ask find_key. A control function such as
// undo_key is not returned either.
OperationFn find_operation(KeyCode key) {
  const KeyRow* row = find_key(key);
  return row == nullptr ? nullptr : row->operation;
}

// The help window's order is independent of the table's. Escape is the last row of the table but
// has place 11, between the trail at 10 and the plot at 12, so the listed rows are gathered first
// and then sorted by place.
std::vector<HelpKey> help_keys() {
  std::vector<const KeyRow*> listed;
  // The loop variable has to be a reference: the addresses collected here are those of the rows in
  // KeyTable and remain good after the loop. With a copy for each row they would point to a
  // variable that is gone.
  for (const KeyRow& row : KeyTable)
    if (row.help.place != 0) listed.push_back(&row);
  // Only pointers are moved, and the table, which is const, stays as it is.
  std::sort(listed.begin(), listed.end(),
            [](const KeyRow* a, const KeyRow* b) { return a->help.place < b->help.place; });
  std::vector<HelpKey> keys;
  // A key without a name in the key language is still listed, with an empty name, so the list has
  // one entry for each listed row and the places do not shift.
  for (const KeyRow* row : listed)
    keys.push_back({key_name(row->key).value_or(std::string()), row->help.does});
  return keys;
}

}  // namespace velmor

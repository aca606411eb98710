// Not built yet: removed when the screen lands.
#include "screen/dialogs.h"
#include "screen/displays.h"
#include "screen/layout.h"

namespace velmor {

// Supplies do-nothing bodies for the screen and dialog calls, plus key tables of value-initialised
// entries. No Calculator is read or changed here, nothing is drawn, and the functions that return
// a value give a constant: an empty string, 1 or 0.
const std::array<KeyBox, 30> KeyMap{};
const std::array<SmallKey, 5> SmallKeys{};
void draw_screen(Calculator&) {}
void draw_stack_window(Calculator&, int) {}
void draw_stack_line(Calculator&, const Complex&, int) {}
void scroll_stack_up(Calculator&) {}
void scroll_stack_down(Calculator&) {}
void draw_angle_mode(Calculator&) {}
void draw_big_number(Calculator&, std::string_view, std::string_view) {}
void draw_description(Calculator&, std::string_view) {}
void draw_entry_line(Calculator&, std::string_view, std::string_view) {}
void show_message(Calculator&, std::string_view, int) {}
std::string prompt_line(Calculator&, std::string_view) { return {}; }
// Answers 1 even for an empty list.
int choose_from_menu(Calculator&, const std::vector<std::string>&) { return 1; }
void report_error(Calculator&, int) {}
long leading_integer(std::string_view) { return 0; }

}  // namespace velmor

// The help window: pages of what the labels mean, how numbers are typed, what catches a new user
// out, the keys on no label and the files.
#pragma once
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text_screen.h"
#include "screen/dialog_view.h"
#include "screen/help_text.h"

namespace velmor {

// Rows 1 to 22: the window fits the screen and stays off row 24, which an 80 x 24 terminal
// does not show.
inline constexpr Rect HelpBox{1, 2, 22, 77};
inline constexpr int HelpTextColumn = HelpBox.left + 2;
static_assert(HelpBox.bottom - HelpBox.top - 1 == HelpPageRows, "a page fills the window");
static_assert(HelpBox.right - HelpBox.left - 3 >= HelpTextWidth, "a help line fits the window");

// A key on no label of the key map, as the help window lists it.
struct HelpKey {
  std::string name;       // in the key language: "Ctrl-z", "F1"
  std::string_view does;  // "undo"; keys next to each other that do the same are listed as one
};

using HelpPage = std::vector<std::string>;

// The paragraphs laid out on pages of HelpPageRows lines, a blank line between two paragraphs
// of a page; the KeyList paragraph is followed by the keys given, in their order, in columns,
// and the ProgramList paragraph by the programs' lines.
std::vector<HelpPage> help_pages(std::span<const HelpParagraph> paragraphs,
                                 std::span<const HelpKey> keys,
                                 std::span<const std::string> programs = {});

// Shows the help window over the screen, its first page, until a key other than PgDn and PgUp
// or a click; PgDn, PgUp and the wheel turn the pages. Then gives back what it covered and
// changes nothing else.
void show_help(const DialogView& view, std::span<const HelpKey> keys,
               std::span<const std::string> programs = {});

}  // namespace velmor

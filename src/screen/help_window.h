// The help window: what the labels mean, how numbers are typed, the keys on no label, the files.
#pragma once
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text_screen.h"
#include "screen/dialog_view.h"

namespace velmor {

// Rows 1 to 22: the window fits the screen and stays off row 24, which an 80 x 24 terminal
// does not show.
inline constexpr Rect HelpBox{1, 2, 22, 77};
inline constexpr int HelpTextColumn = HelpBox.left + 2;

// A key on no label of the key map, as the help window lists it.
struct HelpKey {
  std::string_view name;  // in the key language: "Ctrl-z", "F1"
  std::string_view does;  // "undo"; keys next to each other that do the same are listed as one
};

// The page of help: what the labels mean, how numbers are typed, the keys given (in their
// order, three to a line), and the files.
std::vector<std::string> help_lines(std::span<const HelpKey> keys);

// Shows the help window over the screen until a key or a click, then gives back what it
// covered. Changes nothing else.
void show_help(const DialogView& view, std::span<const HelpKey> keys);

}  // namespace velmor

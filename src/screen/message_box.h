// The message box: one line of text under a title until a key is pressed; the error box.
#pragma once
#include <cstdint>
#include <string_view>

#include "screen/dialog_view.h"

namespace velmor {

// Black on light grey: the message box's OK button and the menu's highlighted entry.
inline constexpr std::uint8_t ButtonAttrib = 0x70;

inline constexpr int MessageKind = 0;  // title "Message"
inline constexpr int ErrorKind = 1;    // title "Error"

// Shows text until a key is pressed; texts over 40 characters are cut to 39.
void show_message(const DialogView& view, std::string_view text, int kind);
// The error box for a non-zero code; nothing for 0.
void report_error(const DialogView& view, int code);

}  // namespace velmor

// Windows over the main screen: message box, prompt, menu; each gives back the cells it covered.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmor {

struct Calculator;

inline constexpr int MessageKind = 0;  // title "Message"
inline constexpr int ErrorKind = 1;    // title "Error"

// Shows text until a key is pressed; texts over 40 characters are cut to 39.
void show_message(Calculator& calc, std::string_view text, int kind);
// Asks for one line of at most 39 characters; returns it without the line end.
std::string prompt_line(Calculator& calc, std::string_view prompt);
// The same prompt; nullopt when it was cancelled with Escape.
std::optional<std::string> prompt_answer(Calculator& calc, std::string_view prompt);
// entries[0] is the title, entries[1..n] the choices; returns 1..n (Escape gives 1).
int choose_from_menu(Calculator& calc, const std::vector<std::string>& entries);
// The same menu, for callers that keep things as they were when it is left with Escape.
std::optional<int> choose_or_cancel(Calculator& calc, const std::vector<std::string>& entries);
// The error box for a non-zero code; nothing for 0.
void report_error(Calculator& calc, int code);

// The leading decimal integer of an answer: blanks, optional sign, digits; none gives 0.
long leading_integer(std::string_view text);

}  // namespace velmor

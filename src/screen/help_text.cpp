// What the help window says: the labels, typing numbers, what catches a new user out, the keys on
// no label and the files.
#include "screen/help_text.h"

#include <array>

namespace velmor {

namespace {

// Holds the wording of the help window as a compile-time table and checks its measurements while
// compiling. Each entry is one paragraph whose line breaks are written by hand, so nothing rewraps
// the text later. lines_fit and line_count measure an entry, every_paragraph_fits runs both over
// the table, and a static_assert stops the build when one fails. At run time only help_paragraphs
// is called: it hands the table to help_pages, which splits the text at the same '\n' characters
// and lays it out in table order. Reordering entries therefore reorders the pages.
constexpr std::array Paragraphs = {
    HelpParagraph{"Each key box has three labels: the top one is Shift+key, the middle one\n"
                  "the key alone, the bottom one Alt+key. Ctrl-a, Ctrl-b, Ctrl-d, Ctrl-f\n"
                  "and Ctrl-5 run the operations of a, b, d, f and %, also in hexadecimal,\n"
                  "where a to f are digits. A click on a label runs its key."},
    HelpParagraph{"Numbers: type the digits and \".\", then Enter or an operation key.\n"
                  "Exponent: e, then its digits (1.5e3 is 1500). Negative: y or l while\n"
                  "typing turns the sign of the number, or of the exponent after e.\n"
                  "Complex: the real part, Alt-r (IMAG), the imaginary part, Alt-r (REAL).\n"
                  "Enter copies X into Y, and the next number typed replaces X instead of\n"
                  "lifting the stack; so does Del, which clears X. Backspace rubs out the\n"
                  "last character typed, but not the e of an exponent (1 e Backspace 2 is\n"
                  "100)."},
    HelpParagraph{"Alt in xterm: while it runs the calculator asks xterm to send Escape\n"
                  "before a key typed with Alt, and gives xterm its own setting back at the\n"
                  "end; a terminal that sets the eighth bit instead (Alt-r as \"\x95\") is read\n"
                  "as Alt too. A terminal that keeps Alt for its menus (GNOME Terminal,\n"
                  "konsole, PuTTY, the Option key of macOS) must be told to pass it on:\n"
                  "turn its menu accelerators off, or set the key to send Meta or Escape."},
    HelpParagraph{"The stack starts with a 0 in X, and the first number typed lifts it\n"
                  "into Y. Statistics (S) pair each entry of stack X (the x values) with\n"
                  "the same entry of stack Y (the y values) and count every entry of stack\n"
                  "X, a 0 left below the data too. So before the first value clear the\n"
                  "stack with C, then press Del; press Enter between two values, but not\n"
                  "after the last one (it would count twice). Then a switches to stack Y:\n"
                  "enter the y values in the same order and the same way, and press S.",
                  HelpParagraph::Text, HelpParagraph::OnANewPage},
    HelpParagraph{"A c after a stack entry: its imaginary part is not 0. In real mode (REAL\n"
                  "in the stack header) that is the part not shown: Alt-r shows it and\n"
                  "Alt-r again the real part; I shows the other part for two seconds. In\n"
                  "imaginary mode (IMAG) the c stands beside the imaginary part shown."},
    HelpParagraph{"Registers: n stores X in one of the 100 registers and m recalls one into\n"
                  "X. Each asks which: type its two digits and Enter, so n 07 Enter keeps X\n"
                  "in register 07 and m 07 Enter brings it back; Enter alone is register\n"
                  "00. Esc at the prompt, as at the position prompt of Alt-x, cancels the\n"
                  "key: nothing is stored or recalled and the stack stays as it was."},
    HelpParagraph{"Constants (Ctrl-k): a letter picks the constant whose symbol is that\n"
                  "letter in the case typed (c, h, k, e, G, R), and the same letter again\n"
                  "goes on through the other symbols, then the names, that start with it\n"
                  "(e: the elementary charge, then Euler's number). Enter puts the value\n"
                  "into X; the digits in parentheses are the uncertainty in as many last\n"
                  "digits."},
    HelpParagraph{"Paste: a pasted number goes into X as if typed, with all its digits,\n"
                  "and the line below the clock says \"Pasted\". Anything else is refused\n"
                  "with a tone and \"Paste refused\": the text must be one number in the\n"
                  "current format, without thousands separators (1,234.5 is refused, paste\n"
                  "1234.5), spaces inside or other text, and in hexadecimal, octal and\n"
                  "binary within 32 bits. A pair as Ctrl-c copies a complex X (1+4i) fills\n"
                  "both parts. Pasted text never runs as keys."},
    HelpParagraph{"The trail (Ctrl-t) lists what was done: each number entered and each\n"
                  "operation with its result, the newest at the bottom, each run from a\n"
                  "line with its date and time. Up, Down, PgUp, PgDn, Home, End and the\n"
                  "wheel move the bar; Enter recalls the value of its line into X (the\n"
                  "stack lifts; Ctrl-z takes it back), Ctrl-c copies it, Esc or Ctrl-t\n"
                  "closes. Digits, letters, . - and + typed search: the bar goes to the\n"
                  "newest line holding them, Up and Down to the next older or newer one,\n"
                  "Backspace edits the search, Esc clears it. 1000 lines are kept."},
    HelpParagraph{"Plots (Ctrl-g): then s plots the statistics data, x from stack X and y\n"
                  "from stack Y, with their least-squares line; a digit plots that program\n"
                  "as y = f(x) between Y and X, played for each column on a copy of the\n"
                  "calculator, so nothing of it reaches the stack, undo, the trail or the\n"
                  "files; a column where it fails is a gap. Esc closes, Tab switches\n"
                  "between the two, + and - narrow and widen the y range; Left and Right\n"
                  "move the cursor, Enter puts its x and then f(x) on the stack. Example:\n"
                  "Ctrl-r 3 32 - 5 * 9 / Ctrl-r records Fahrenheit to Celsius; then\n"
                  "40 y Enter 100 Ctrl-g 3 plots it over [-40, 100]."},
    HelpParagraph{"Other keys (? and Esc also have labels):", HelpParagraph::KeyList},
    HelpParagraph{"Keystroke programs: Ctrl-r and a digit record the keys that follow into\n"
                  "that slot, REC and the digit showing in the title bar, until Ctrl-r\n"
                  "again keeps them and says how many (P3 kept 6 keys); a recording of no\n"
                  "keys empties the slot (P3 emptied). Ctrl-p and a digit play them as if\n"
                  "they were typed, and Ctrl-z undoes a play whole. A message, a tone, Esc\n"
                  "or Ctrl-c stops a play (PLAY 3 shows while a long one runs), as do\n"
                  "1,000,000 keys played in all. A program may play another, eight deep.\n"
                  "VELMOR.PRG keeps them, written as each recording ends, a line a slot in\n"
                  "the key language of velmor -k (names such as Enter or Return, numbers\n"
                  "such as -40 or 1.5e-3): 3: 32 - 5 * 9 /",
                  HelpParagraph::ProgramList, HelpParagraph::OnANewPage},
    HelpParagraph{"Files, in the current directory: VELMOR.INI keeps the settings; the\n"
                  "four stacks, registers and last x are kept in VELMOR.STK and the trail\n"
                  "in VELMOR.TRL when Esc quits, and come back at the next start.\n"
                  "velmor --fresh starts empty and keeps the files it will replace as\n"
                  "VELMOR.STK.old and VELMOR.TRL.old."},
};

// Counts the line breaks and adds one, because the last line of a paragraph carries no '\n'. The
// result must agree with lines_of in the help window, which does the real splitting: both see two
// lines in "ab\ncd", one empty line in an empty text, and an extra empty line after a trailing
// '\n'.
constexpr int line_count(std::string_view text) {
  // Starts at 1 for the line that no '\n' ends.
  int lines = 1;
  for (char c : text) lines += c == '\n' ? 1 : 0;
  return lines;
}

// Walks the text from one '\n' to the next and stops at the first line that is too wide. Lengths
// are in bytes, which equal screen cells here because the text uses one byte a character. A '\n'
// forgotten between two string literals joins their lines into one, which this test catches once
// the joined line passes the limit.
constexpr bool lines_fit(std::string_view text) {
  std::size_t start = 0;
  // The loop has no condition of its own: it ends at a line that is too long or after the last
  // line, and start moves forward on each pass in between.
  for (;;) {
    const std::size_t end = text.find('\n', start);
    // The last line has no '\n' and runs to the end of the text. For "ab\ncde" the first pass
    // gives 2 - 0 = 2 and the second, starting at 3, gives 6 - 3 = 3.
    const std::size_t length = (end == std::string_view::npos ? text.size() : end) - start;
    // Exactly 72 characters still pass: drawn from column 4, they end at column 75, the last one
    // draw_page lets a line reach.
    if (length > static_cast<std::size_t>(HelpTextWidth)) return false;
    // This comes after the length test, so that the last line is measured too.
    if (end == std::string_view::npos) return true;
    // Skips the '\n' itself. After a trailing '\n' start equals the size of the text, which find
    // accepts; the empty line left over has length 0 and passes.
    start = end + 1;
  }
}

// Checks each entry by itself, not how entries share a page; help_pages decides that at run time.
// The first three paragraphs have 4, 8 and 6 lines, which with two blank lines between them make
// exactly 20 rows. One more line in any of them moves the third to a page of its own, since the
// fourth asks for a new page.
constexpr bool every_paragraph_fits() {
  // For the key list only the heading is measured here. The keys are added at run time, and
  // help_pages lets a list that outgrows its page run on over the next ones.
  for (const HelpParagraph& p : Paragraphs)
    if (!lines_fit(p.text) || line_count(p.text) > HelpPageRows) return false;
  return true;
}
// Without this check a paragraph of more than 20 lines would be split across pages, and a line of
// more than 72 characters would not fit between the window's margins. It can run in the compiler
// because the table and the three functions are constexpr.
static_assert(every_paragraph_fits(), "every help line fits the window, every paragraph a page");

}  // namespace

// The span points into the table itself, which lasts as long as the program, as do the string
// literals behind each text. Callers may keep both without copying, and the span's size follows
// the number of entries.
std::span<const HelpParagraph> help_paragraphs() { return Paragraphs; }

}  // namespace velmor

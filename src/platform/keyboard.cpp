// The US PC keyboard: the one table of its keys' names, characters and scan codes.
#include "platform/keyboard.h"

#include <array>

namespace velmor {

namespace {

constexpr std::uint8_t byte(int value) { return static_cast<std::uint8_t>(value); }

// A character key: the character (its name), Shift's character, and its scan code, which Alt
// reports as another where it is given.
constexpr PcKey printable(std::string_view name, char shifted, int scan, int alt_scan = -1) {
  return PcKey{name,
               byte(static_cast<unsigned char>(name[0])),
               byte(static_cast<unsigned char>(shifted)),
               byte(scan),
               byte(scan),
               byte(scan),
               byte(alt_scan < 0 ? scan : alt_scan)};
}

// A key with a character code of its own that Shift does not change (Enter, Escape).
constexpr PcKey control(std::string_view name, int character, int scan) {
  return PcKey{name,       byte(character), byte(character), byte(scan),
               byte(scan), byte(scan),      byte(scan)};
}

// A key with no character: its scan code, and the ones it reports with Shift, Ctrl and Alt.
constexpr PcKey extended(std::string_view name, int scan, int shift_scan, int ctrl_scan,
                         int alt_scan) {
  return PcKey{name, 0, 0, byte(scan), byte(shift_scan), byte(ctrl_scan), byte(alt_scan)};
}

// Alt with the digit row reports the scan codes 120 to 131 instead of the keys' own.
constexpr std::array Keyboard{
    printable("`", '~', 41),
    printable("1", '!', 2, 120),
    printable("2", '@', 3, 121),
    printable("3", '#', 4, 122),
    printable("4", '$', 5, 123),
    printable("5", '%', 6, 124),
    printable("6", '^', 7, 125),
    printable("7", '&', 8, 126),
    printable("8", '*', 9, 127),
    printable("9", '(', 10, 128),
    printable("0", ')', 11, 129),
    printable("-", '_', 12, 130),
    printable("=", '+', 13, 131),
    printable("q", 'Q', 16),
    printable("w", 'W', 17),
    printable("e", 'E', 18),
    printable("r", 'R', 19),
    printable("t", 'T', 20),
    printable("y", 'Y', 21),
    printable("u", 'U', 22),
    printable("i", 'I', 23),
    printable("o", 'O', 24),
    printable("p", 'P', 25),
    printable("[", '{', 26),
    printable("]", '}', 27),
    printable("a", 'A', 30),
    printable("s", 'S', 31),
    printable("d", 'D', 32),
    printable("f", 'F', 33),
    printable("g", 'G', 34),
    printable("h", 'H', 35),
    printable("j", 'J', 36),
    printable("k", 'K', 37),
    printable("l", 'L', 38),
    printable(";", ':', 39),
    printable("'", '"', 40),
    printable("\\", '|', 43),
    printable("z", 'Z', 44),
    printable("x", 'X', 45),
    printable("c", 'C', 46),
    printable("v", 'V', 47),
    printable("b", 'B', 48),
    printable("n", 'N', 49),
    printable("m", 'M', 50),
    printable(",", '<', 51),
    printable(".", '>', 52),
    printable("/", '?', 53),
    control("Space", ' ', 57),
    control("Esc", keys::Escape, 1),
    control("Backspace", keys::Backspace, 14),
    control("Enter", keys::Enter, 28),
    // Shift-Tab is the back tab, a key without a character and with a code of its own.
    PcKey{"Tab", keys::Tab, 0, 15, 15, 148, 165},
    extended("Home", 71, 71, 119, 151),
    extended("Up", 72, 72, 141, 152),
    extended("PgUp", 73, 73, 132, 153),
    extended("Left", 75, 75, 115, 155),
    extended("Right", 77, 77, 116, 157),
    extended("End", 79, 79, 117, 159),
    extended("Down", 80, 80, 145, 160),
    extended("PgDn", 81, 81, 118, 161),
    extended("Ins", 82, 82, 146, 162),
    extended("Del", 83, 83, 147, 163),
    extended("F1", 59, 84, 94, 104),
    extended("F2", 60, 85, 95, 105),
    extended("F3", 61, 86, 96, 106),
    extended("F4", 62, 87, 97, 107),
    extended("F5", 63, 88, 98, 108),
    extended("F6", 64, 89, 99, 109),
    extended("F7", 65, 90, 100, 110),
    extended("F8", 66, 91, 101, 111),
    extended("F9", 67, 92, 102, 112),
    extended("F10", 68, 93, 103, 113),
    extended("F11", 133, 135, 137, 139),
    extended("F12", 134, 136, 138, 140),
};

}  // namespace

std::span<const PcKey> pc_keyboard() { return Keyboard; }

}  // namespace velmor

// KeyCode: the one integer every key is known by, and the codes other parts of the program name.
#pragma once
#include <cstdint>

namespace velmor {

// The character code, or 1000/3000..8000 plus the PC scan code for keys with modifiers.
using KeyCode = std::int16_t;

namespace keys {
inline constexpr KeyCode Backspace = 8;
inline constexpr KeyCode Tab = 9;
inline constexpr KeyCode Enter = 13;
inline constexpr KeyCode Escape = 27;
inline constexpr KeyCode Home = 1071;
inline constexpr KeyCode Up = 1072;
inline constexpr KeyCode PageUp = 1073;
inline constexpr KeyCode Left = 1075;
inline constexpr KeyCode Right = 1077;
inline constexpr KeyCode End = 1079;
inline constexpr KeyCode Down = 1080;
inline constexpr KeyCode PageDown = 1081;
inline constexpr KeyCode Insert = 1082;
inline constexpr KeyCode Delete = 1083;
inline constexpr KeyCode F1 = 1059;
inline constexpr KeyCode CtrlA = 3030;
inline constexpr KeyCode CtrlB = 3048;
inline constexpr KeyCode CtrlC = 3046;
inline constexpr KeyCode CtrlD = 3032;
inline constexpr KeyCode CtrlF = 3033;
inline constexpr KeyCode CtrlL = 3038;  // redraw
inline constexpr KeyCode Ctrl5 = 3006;
inline constexpr KeyCode CtrlY = 3021;  // redo
inline constexpr KeyCode CtrlZ = 3044;  // undo
inline constexpr KeyCode AltA = 1030;
inline constexpr KeyCode Alt1 = 1120;
inline constexpr KeyCode Alt5 = 1124;
inline constexpr KeyCode AltShiftA = 7030;

// Events that are not keystrokes; they never reach the operation table.
inline constexpr KeyCode MouseClick = -2;  // Platform::last_click() says where
inline constexpr KeyCode Paste = -3;       // Platform::take_paste() gives the text
inline constexpr KeyCode WheelUp = -4;
inline constexpr KeyCode WheelDown = -5;
inline constexpr bool is_event(KeyCode code) { return code <= MouseClick && code >= WheelDown; }

inline constexpr KeyCode alt(int scan) { return static_cast<KeyCode>(1000 + scan); }
inline constexpr KeyCode ctrl(int scan) { return static_cast<KeyCode>(3000 + scan); }
inline constexpr KeyCode ctrl_alt(int scan) { return static_cast<KeyCode>(6000 + scan); }
inline constexpr KeyCode alt_shift(int scan) { return static_cast<KeyCode>(7000 + scan); }
}  // namespace keys

}  // namespace velmor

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
inline constexpr KeyCode CtrlE = 3018;  // line mode: what a key does
inline constexpr KeyCode CtrlF = 3033;
inline constexpr KeyCode CtrlG = 3034;  // the plot window
inline constexpr KeyCode CtrlK = 3037;  // the constants window
inline constexpr KeyCode CtrlL = 3038;  // redraw
inline constexpr KeyCode CtrlO = 3024;  // line mode: the modes
inline constexpr KeyCode CtrlP = 3025;  // play a program
inline constexpr KeyCode CtrlR = 3019;  // record a program
inline constexpr KeyCode CtrlT = 3020;  // the trail window
inline constexpr KeyCode CtrlW = 3017;  // line mode: the stack read out
inline constexpr KeyCode CtrlX = 3045;  // line mode: X again
inline constexpr KeyCode Ctrl5 = 3006;
inline constexpr KeyCode CtrlY = 3021;  // redo
inline constexpr KeyCode CtrlZ = 3044;  // undo
inline constexpr KeyCode alt(int scan) { return static_cast<KeyCode>(1000 + scan); }
inline constexpr KeyCode ctrl(int scan) { return static_cast<KeyCode>(3000 + scan); }
inline constexpr KeyCode alt_shift(int scan) { return static_cast<KeyCode>(7000 + scan); }

// Alt and a letter or digit: 1000 plus the key's PC scan code.
inline constexpr KeyCode AltQ = alt(16);
inline constexpr KeyCode AltW = alt(17);
inline constexpr KeyCode AltE = alt(18);
inline constexpr KeyCode AltR = alt(19);
inline constexpr KeyCode AltT = alt(20);
inline constexpr KeyCode AltY = alt(21);
inline constexpr KeyCode AltU = alt(22);
inline constexpr KeyCode AltI = alt(23);
inline constexpr KeyCode AltO = alt(24);
inline constexpr KeyCode AltP = alt(25);
inline constexpr KeyCode AltA = alt(30);
inline constexpr KeyCode AltS = alt(31);
inline constexpr KeyCode AltD = alt(32);
inline constexpr KeyCode AltF = alt(33);
inline constexpr KeyCode AltG = alt(34);
inline constexpr KeyCode AltH = alt(35);
inline constexpr KeyCode AltL = alt(38);
inline constexpr KeyCode AltZ = alt(44);
inline constexpr KeyCode AltX = alt(45);
inline constexpr KeyCode AltC = alt(46);
inline constexpr KeyCode AltV = alt(47);
inline constexpr KeyCode AltB = alt(48);
inline constexpr KeyCode AltN = alt(49);
inline constexpr KeyCode AltM = alt(50);
inline constexpr KeyCode Alt1 = alt(120);
inline constexpr KeyCode Alt5 = alt(124);
inline constexpr KeyCode AltShiftA = alt_shift(30);

}  // namespace keys

}  // namespace velmor

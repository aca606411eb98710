// Giving the terminal back on every way out: normal close, fatal signals, uncaught exceptions.
#pragma once
#include <termios.h>

#include <string>

namespace velmor {

// The calculator's terminal modes: no echo, no line editing, no signals from keys, no flow
// control, carriage return not turned into line feed. Output processing is left alone.
termios raw_mode_of(const termios& cooked);

// From now on a fatal signal (SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGSEGV, SIGABRT, SIGBUS,
// SIGFPE, SIGILL), an uncaught exception or exit() puts the saved modes back on input_fd and
// writes the restore bytes to output_fd before the program ends. Signals the program was
// started with ignored stay ignored.
void arm_terminal_restore(int input_fd, int output_fd, const termios& saved);
// The bytes that take the terminal out of full-screen mode (reset attributes, show the cursor,
// leave the alternate screen). Longer texts are cut.
void set_terminal_restore_bytes(const std::string& bytes);
// Removes the handlers again; the normal close gives the terminal back itself.
void disarm_terminal_restore();
// The restore itself. Async-signal-safe; runs at most once per arming.
void restore_terminal_now();

}  // namespace velmor

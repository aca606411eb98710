// Giving the terminal back on every way out, and the signals that ask the program to end or stop.
#pragma once
#include <termios.h>

#include <string>

namespace velmor {

// The calculator's terminal modes: no echo, no line editing, no signals from keys, no flow
// control, carriage return not turned into line feed. Output processing is left alone.
termios raw_mode_of(const termios& cooked);

// From now on every signal whose default action ends the process (crashes, SIGPIPE, SIGUSR1,
// SIGALRM, SIGXFSZ, the real-time signals, ...), an uncaught exception or exit() puts the
// saved modes back on input_fd and writes the restore bytes to output_fd before the program
// ends. SIGTERM and SIGHUP are only noted (see ending_signal), as are SIGTSTP and SIGCONT.
// Signals from outside that the program was started with ignored stay ignored.
void arm_terminal_restore(int input_fd, int output_fd, const termios& saved);
// The bytes that take the terminal out of full-screen mode (modes off, reset attributes, show
// the cursor, leave the alternate screen). Longer texts are cut.
void set_terminal_restore_bytes(const std::string& bytes);
// Removes the handlers again.
void disarm_terminal_restore();
// The restore itself. Async-signal-safe and never blocks for long: bytes a terminal does not
// take within a short deadline are dropped. Runs at most once per arming.
void restore_terminal_now();

// Writes to fd without blocking for longer than deadline_ms in all; when the terminal takes
// nothing, what it has not read yet is discarded to make room. Async-signal-safe. True when
// everything was written.
bool write_with_deadline(int fd, const char* bytes, std::size_t length, int deadline_ms);
// The program's own writes to the terminal: whole, giving up on a terminal that takes nothing
// for a second (a tenth of one once the program has been asked to end, see ending_signal).
bool write_to_terminal(int fd, const std::string& bytes);

// SIGTERM or SIGHUP once one has come (or note_ending was called), else 0. From then on the
// program has a little over half a second to give the terminal back (and call the deadline
// off) before the restore ends it anyway: a terminal that reads nothing cannot hold it up.
int ending_signal();
// The terminal hung up without a signal: ends the program as SIGHUP would.
void note_ending(int sig);
// The terminal has been given back: the deadline set by an ending signal is called off.
void cancel_ending_deadline();

// True once for each SIGTSTP (a request to stop) and each SIGCONT (the program went on after
// a stop) since the last call.
bool take_stop_request();
bool take_continued();
// Stops the process as SIGTSTP's default action would, and returns once it is continued
// (at once when its process group has nobody to continue it).
void stop_self();

// Holds SIGINT, SIGQUIT and SIGTSTP, the signals the terminal's keys raise once it is given
// back, until end_key_signal_hold: the files are written after the terminal is given back,
// and a key pressed meanwhile must not end the program halfway through them.
void hold_key_signals();
// Ends the hold: a SIGINT or SIGQUIT that came meanwhile is kept for held_key_signal, a stop
// request is dropped (the program is ending). Does nothing when nothing is held.
void end_key_signal_hold();
// The SIGINT or SIGQUIT that came while the keys' signals were held, else 0.
int held_key_signal();

}  // namespace velmor

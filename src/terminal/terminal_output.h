// Getting curses to send each screen update in one write, not one per cursor move.
#pragma once
#include <cstddef>

namespace velmor {

// Until curses has once been suspended (endwin) it flushes its output after every cursor
// move, so one frame reaches the terminal in many small writes: each wakes the reader and,
// over a network, is a packet of its own. This suspends it once with its output on
// /dev/null, so the terminal sees nothing, and resumes it: from then on each update goes out
// in one write. output_fd is the descriptor curses writes to; call it after set-up, before
// colours are started and before anything is drawn.
void batch_curses_output(int output_fd);

// curses still flushes whenever its output buffer (about (rows + 2) x (columns + 6) bytes)
// fills, so a whole frame goes out in several writes. This runs doupdate with curses writing
// into a pipe and sends what it wrote to output_fd in one write. Signals are held while the
// descriptor points at the pipe, so a handler's restore bytes reach the terminal. Blocks on
// the terminal's write as doupdate does. When the pipe cannot hold at_most bytes (the most the
// update can produce) it falls back to a plain doupdate.
void update_in_one_write(int output_fd, std::size_t at_most);

}  // namespace velmor

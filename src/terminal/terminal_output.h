// Getting curses to send each screen update in one write, not one per cursor move.
#pragma once

namespace velmor {

// Until curses has once been suspended (endwin) it flushes its output after every cursor
// move, so one frame reaches the terminal in many small writes: each wakes the reader and,
// over a network, is a packet of its own. This suspends it once with its output on
// /dev/null, so the terminal sees nothing, and resumes it: from then on each update goes out
// in one write. output_fd is the descriptor curses writes to; call it after set-up, before
// colours are started and before anything is drawn.
void batch_curses_output(int output_fd);

}  // namespace velmor

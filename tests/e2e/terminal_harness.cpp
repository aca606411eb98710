// The pseudo-terminal runner: starts the child, feeds its output to libvterm, answers queries.
#include "e2e/terminal_harness.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vterm.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>

#include "platform/utf8.h"

namespace velmor {

namespace {

using Clock = std::chrono::steady_clock;

// F_SETFD replaces the whole flag word, so the current flags are read first and only FD_CLOEXEC is
// added.
void set_cloexec(int fd) { ::fcntl(fd, F_SETFD, ::fcntl(fd, F_GETFD) | FD_CLOEXEC); }

// pump reads each descriptor until read reports nothing more; on a blocking descriptor that loop
// would hang after the last byte.
void set_nonblocking(int fd) { ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK); }

// A never written cell has 0 in chars[0], and the right half of a double-width character has -1;
// both come out as a space, so every cell gives at least one character and columns stay aligned.
// Further entries of chars are combining marks of the same cell.
std::string glyph_of(const VTermScreenCell& cell) {
  if (cell.chars[0] == 0 || cell.chars[0] == static_cast<std::uint32_t>(-1)) return " ";
  std::string out;
  for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i] != 0; ++i)
    append_utf8(out, static_cast<char32_t>(cell.chars[i]));
  return out;
}

// The default and indexed marks are read from the original colour, because the conversion to RGB
// works on a copy and replaces its form. The result thus keeps both how the program chose the
// colour and what it looks like.
CellColour resolve(const VTermScreen* screen, const VTermColor& colour, bool foreground) {
  CellColour out;
  out.is_default =
      foreground ? VTERM_COLOR_IS_DEFAULT_FG(&colour) : VTERM_COLOR_IS_DEFAULT_BG(&colour);
  out.indexed = VTERM_COLOR_IS_INDEXED(&colour);
  if (out.indexed) out.index = colour.indexed.idx;
  VTermColor rgb = colour;
  vterm_screen_convert_color_to_rgb(screen, &rgb);
  out.red = rgb.rgb.red;
  out.green = rgb.rgb.green;
  out.blue = rgb.rgb.blue;
  return out;
}

// The palette index is left out on purpose of the comparison: an indexed colour and a direct one
// with the same RGB value count as equal. A default colour and an explicitly set one differ even
// if they look the same.
bool same_cell(const CellInfo& a, const CellInfo& b) {
  auto same_colour = [](const CellColour& x, const CellColour& y) {
    return x.is_default == y.is_default && x.red == y.red && x.green == y.green && x.blue == y.blue;
  };
  return a.glyph == b.glyph && same_colour(a.fg, b.fg) && same_colour(a.bg, b.bg) &&
         a.bold == b.bold && a.reverse == b.reverse && a.underline == b.underline;
}

// A row number right-aligned in two places, as the screen dumps show it.
std::string row_label(int row) {
  const std::string n = std::to_string(row);
  return n.size() < 2 ? " " + n : n;
}

std::string describe_colour(const CellColour& c) {
  std::ostringstream out;
  if (c.is_default) out << "default ";
  if (c.indexed) out << "#" << c.index << " ";
  out << "rgb(" << int{c.red} << "," << int{c.green} << "," << int{c.blue} << ")";
  return out.str();
}

std::string describe_cell(const CellInfo& c) {
  std::string out =
      "'" + c.glyph + "' fg " + describe_colour(c.fg) + " bg " + describe_colour(c.bg);
  if (c.bold) out += " bold";
  if (c.reverse) out += " reverse";
  if (c.underline) out += " underline";
  return out;
}

}  // namespace

// ---- the session ----

TerminalSession::TerminalSession(const TerminalOptions& options)
    : rows_(options.rows), cols_(options.cols) {
  // The emulator is set up before anything that can fail, so after an early return with
  // start_error_ set the screen methods still have a valid, blank screen to read.
  vterm_ = vterm_new(rows_, cols_);
  vterm_set_utf8(vterm_, 1);
  vterm_output_set_callback(vterm_, &TerminalSession::on_output, this);
  screen_ = vterm_obtain_screen(vterm_);
  // libvterm keeps the pointer to this table and does not copy it, so the table has to outlive
  // every session; hence static. The lambda captures nothing, which lets it convert to a plain C
  // function pointer, and the session arrives through user.
  static const VTermScreenCallbacks callbacks = [] {
    VTermScreenCallbacks c{};
    c.settermprop = [](VTermProp prop, VTermValue* value, void* user) {
      return TerminalSession::on_settermprop(static_cast<int>(prop), value, user);
    };
    return c;
  }();
  vterm_screen_set_callbacks(screen_, &callbacks, this);
  // Without this the screen layer keeps no second buffer, and a program's switch to the alternate
  // screen would not be followed.
  vterm_screen_enable_altscreen(screen_, 1);
  vterm_screen_reset(screen_, 1);

  if (options.argv.empty()) {
    start_error_ = "no program given";
    return;
  }
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows_);
  size.ws_col = static_cast<unsigned short>(cols_);
  // The size is set as the terminal is opened, so the program finds the right one at its first
  // query. The session keeps the slave side open too: that lets current_termios and the drain in
  // wait_for_exit work after the program has gone.
  if (::openpty(&master_fd_, &slave_fd_, nullptr, nullptr, &size) != 0) {
    start_error_ = std::string("openpty: ") + std::strerror(errno);
    return;
  }
  // If the program inherited the master side, closing ours in hang_up would not be the last close
  // and the terminal would not hang up.
  set_cloexec(master_fd_);
  set_cloexec(slave_fd_);
  // A cooked terminal, as a shell would leave it: what the program must give back.
  termios settings{};
  ::tcgetattr(slave_fd_, &settings);
  settings.c_lflag |= ECHO | ICANON | ISIG | IEXTEN | ECHOE | ECHOK;
  settings.c_iflag |= ICRNL;
  settings.c_oflag |= OPOST | ONLCR;
  ::tcsetattr(slave_fd_, TCSANOW, &settings);
  ::tcgetattr(slave_fd_, &initial_termios_);

  // Descriptors of pipes that were not asked for stay -1; only exec_pipe is always made.
  int stdin_pipe[2] = {-1, -1};
  int stderr_pipe[2] = {-1, -1};
  int exec_pipe[2] = {-1, -1};
  // Close-on-exec is what makes exec_pipe a signal: a successful execve closes the child's write
  // end and the parent reads end of file. The ends used as standard input or error are copied with
  // dup2, and the copies do not carry the flag.
  if ((options.stdin_from_pipe && ::pipe2(stdin_pipe, O_CLOEXEC) != 0) ||
      (options.separate_stderr && ::pipe2(stderr_pipe, O_CLOEXEC) != 0) ||
      ::pipe2(exec_pipe, O_CLOEXEC) != 0) {
    start_error_ = std::string("pipe: ") + std::strerror(errno);
    return;
  }

  // Everything the child needs is built before fork: after it only plain system calls run.
  std::vector<std::string> env_strings = {
      "TERM=xterm-256color",
      "LANG=C.UTF-8",
      std::string("PATH=") +
          (std::getenv("PATH") ? std::getenv("PATH") : "/usr/local/bin:/usr/bin:/bin"),
      "HOME=" + (options.working_dir.empty() ? std::string("/") : options.working_dir),
  };
  // An extra setting replaces the clean environment's one of the same name (TERM, say).
  for (const auto& extra : options.extra_env) {
    // The name keeps its equals sign, so "TERM=dumb" gives "TERM=" and replaces the TERM entry,
    // but would leave one such as "TERMINFO=/x" alone.
    const std::string name = extra.substr(0, extra.find('=') + 1);
    std::erase_if(env_strings, [&](const std::string& e) { return e.rfind(name, 0) == 0; });
    env_strings.push_back(extra);
  }
  // The pointers lead into env_strings, so that vector must not change from here until execve has
  // run.
  std::vector<char*> envp;
  for (auto& s : env_strings) envp.push_back(s.data());
  envp.push_back(nullptr);
  std::vector<std::string> arg_strings = options.argv;
  std::vector<char*> argv;
  for (auto& s : arg_strings) argv.push_back(s.data());
  argv.push_back(nullptr);
  const char* dir = options.working_dir.empty() ? nullptr : options.working_dir.c_str();

  // The child's clock reading just before execve comes back through a shared page: the
  // parent's wake-up on the exec pipe can come long after the exec under load.
  void* stamp_page =
      ::mmap(nullptr, sizeof(timespec), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  // The stamp is optional: if the page cannot be mapped, the program starts all the same and
  // exec_stamp_ is left as it was.
  auto* stamp = stamp_page == MAP_FAILED ? nullptr : static_cast<timespec*>(stamp_page);
  if (stamp) *stamp = timespec{};

  const pid_t child = ::fork();
  if (child < 0) {
    start_error_ = std::string("fork: ") + std::strerror(errno);
    if (stamp) ::munmap(stamp, sizeof(timespec));
    return;
  }
  if (child == 0) {
    // Any setup step that fails ends here: its name and errno text go through exec_pipe and become
    // start_error_ in the parent. The child leaves with _exit, so that the test runner's exit
    // handlers and buffered output, copied by fork, do not run a second time.
    auto fail = [&](const char* what) {
      char message[256];
      const int n = std::snprintf(message, sizeof message, "%s: %s", what, std::strerror(errno));
      if (n > 0) (void)!::write(exec_pipe[1], message, static_cast<std::size_t>(n));
      ::_exit(127);
    };
    // A new session has no controlling terminal yet, which TIOCSCTTY needs. It also makes the
    // child the leader of its own process group with the group number equal to pid_, on which the
    // destructor's kill(-pid_) relies.
    if (::setsid() < 0) fail("setsid");
    // As controlling terminal the pty delivers SIGWINCH after resize and SIGHUP after hang_up.
    if (::ioctl(slave_fd_, TIOCSCTTY, 0) != 0) fail("TIOCSCTTY");
    if (::dup2(options.stdin_from_pipe ? stdin_pipe[0] : slave_fd_, 0) < 0) fail("dup2 stdin");
    if (::dup2(slave_fd_, 1) < 0) fail("dup2 stdout");
    if (::dup2(options.separate_stderr ? stderr_pipe[1] : slave_fd_, 2) < 0) fail("dup2 stderr");
    if (dir && ::chdir(dir) != 0) fail("chdir");
    // The order matters: once setuid has given up root, setgroups and setgid would be refused.
    // Without an explicit group the user's number serves as the group's as well, so uid 1000 runs
    // with gid 1000.
    if (options.run_as_uid) {
      const gid_t gid = options.run_as_gid.value_or(static_cast<gid_t>(*options.run_as_uid));
      if (::setgroups(0, nullptr) != 0) fail("setgroups");
      if (::setgid(gid) != 0) fail("setgid");
      if (::setuid(*options.run_as_uid) != 0) fail("setuid");
    }
    // Ignored signals and the blocked mask survive execve, so whatever the test runner had set
    // would otherwise change how the program reacts to signals. The calls for SIGKILL and SIGSTOP
    // fail, which does no harm.
    for (int s = 1; s < NSIG; ++s) ::signal(s, SIG_DFL);
    sigset_t none;
    ::sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    // Only standard input, output and error reach the program, as from a terminal's shell:
    // what the test runner holds open never counts against a descriptor limit a test sets.
    ::close_range(3, ~0U, CLOSE_RANGE_CLOEXEC);
    // Taken as the last step before execve, so the setup above does not count towards the
    // program's start time.
    if (stamp) ::clock_gettime(CLOCK_MONOTONIC, stamp);
    ::execve(argv[0], argv.data(), envp.data());
    // Reached only if execve failed, since on success it does not return.
    fail("execve");
  }

  // The parent's own copy of the write end has to go first, or the read below would never see end
  // of file.
  pid_ = child;
  ::close(exec_pipe[1]);
  if (options.stdin_from_pipe) {
    ::close(stdin_pipe[0]);
    ::close(stdin_pipe[1]);  // the program reads end of file at once
  }
  // For the same reason the write end is closed here: pump learns that standard error is finished
  // from its end of file, which comes only when no writer is left.
  if (options.separate_stderr) {
    ::close(stderr_pipe[1]);
    stderr_fd_ = stderr_pipe[0];
    set_nonblocking(stderr_fd_);
  }
  // The exec pipe closes on a successful exec; a message in it means the child never started.
  char message[256];
  ssize_t n;
  // Blocks until the child has either become the program (0 bytes) or reported a failure. One read
  // is enough, as the message is below 256 bytes and a pipe takes such a write in one piece.
  do {
    n = ::read(exec_pipe[0], message, sizeof message);
  } while (n < 0 && errno == EINTR);
  ::close(exec_pipe[0]);
  if (stamp) {
    // steady_clock runs on CLOCK_MONOTONIC on Linux, so the child's reading can be compared
    // directly with Clock::now() in the parent.
    exec_stamp_ = Clock::time_point{std::chrono::duration_cast<Clock::duration>(
        std::chrono::seconds{stamp->tv_sec} + std::chrono::nanoseconds{stamp->tv_nsec})};
    ::munmap(stamp, sizeof(timespec));
  }
  if (n > 0) {
    start_error_.assign(message, static_cast<std::size_t>(n));
    // The child is about to leave through _exit(127), so a blocking wait is short and leaves no
    // zombie. With pid_ at -1 the later calls treat the session as one without a program.
    reap(true);
    pid_ = -1;
    return;
  }
  set_nonblocking(master_fd_);
}

// Signals go out only while the child has not been reaped; afterwards its number may belong to
// another process.
TerminalSession::~TerminalSession() {
  if (pid_ > 0 && !exit_status_) {
    ::kill(-pid_, SIGKILL);  // its own process group: the program and anything it started
    ::kill(pid_, SIGKILL);
    reap(true);
  }
  if (master_fd_ >= 0) ::close(master_fd_);
  if (slave_fd_ >= 0) ::close(slave_fd_);
  if (stderr_fd_ >= 0) ::close(stderr_fd_);
  if (vterm_) vterm_free(vterm_);
}

// Runs inside vterm_input_write, so it is called while feed is still working through the query. A
// short write goes on with the rest; an error other than EINTR or EAGAIN drops what is left of the
// reply.
void TerminalSession::on_output(const char* bytes, std::size_t length, void* user) {
  // Replies of the emulator (cursor reports, device attributes) go back to the program.
  auto* self = static_cast<TerminalSession*>(user);
  while (length > 0 && self->master_fd_ >= 0) {
    const ssize_t n = ::write(self->master_fd_, bytes, length);
    if (n < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      return;
    }
    bytes += n;
    length -= static_cast<std::size_t>(n);
  }
}

// Called for each terminal property the emulator changes; only these two are recorded. Returning 1
// tells libvterm the change was handled.
int TerminalSession::on_settermprop(int prop, void* value, void* user) {
  auto* self = static_cast<TerminalSession*>(user);
  const auto* v = static_cast<VTermValue*>(value);
  if (prop == VTERM_PROP_ALTSCREEN) self->alt_screen_ = v->boolean != 0;
  if (prop == VTERM_PROP_CURSORVISIBLE) self->cursor_visible_ = v->boolean != 0;
  return 1;
}

// All terminal output passes through here, to both output_ and the emulator, so the raw record and
// the screen stay in step. While drain_marker_ is set, the bytes go through drain_held_ first.
void TerminalSession::feed(const char* bytes, std::size_t length) {
  if (!drain_marker_.empty()) {
    // Bytes are held back until they are known to be no part of the marker, which never
    // reaches the screen.
    drain_held_.append(bytes, length);
    const std::size_t at = drain_held_.find(drain_marker_);
    // A marker cut in two by a read shows at most its length less one at the end of the held
    // bytes, so that much stays back. The marker has 26 bytes: of 100 held bytes without it, 75
    // pass on and 25 wait for the next read.
    const std::size_t keep =
        at != std::string::npos ? 0 : std::min(drain_held_.size(), drain_marker_.size() - 1);
    const std::size_t pass = at != std::string::npos ? at : drain_held_.size() - keep;
    output_.append(drain_held_, 0, pass);
    vterm_input_write(vterm_, drain_held_.data(), pass);
    if (at == std::string::npos) {
      drain_held_.erase(0, pass);
      return;
    }
    // What follows the marker is ordinary output. The marker is cleared before the call below, so
    // that call takes the plain path and the recursion is one level deep.
    const std::string after = drain_held_.substr(at + drain_marker_.size());
    drain_marker_.clear();
    drain_held_.clear();
    feed(after.data(), after.size());
    return;
  }
  output_.append(bytes, length);
  vterm_input_write(vterm_, bytes, length);
}

// Collects the child's status once and keeps it in exit_status_; the first check stops a second
// waitpid for a child already gone. Without block, a child still running makes waitpid return 0
// and nothing changes.
void TerminalSession::reap(bool block) {
  if (pid_ <= 0 || exit_status_) return;
  int status = 0;
  pid_t r;
  do {
    r = ::waitpid(pid_, &status, block ? 0 : WNOHANG);
  } while (r < 0 && errno == EINTR);
  if (r != pid_) return;
  ExitStatus s;
  if (WIFEXITED(status)) {
    s.exited = true;
    s.code = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    s.signal = WTERMSIG(status);
  }
  exit_status_ = s;
}

// The master is non-blocking, so a write may take only part of the bytes or none. The loop goes on
// from done, and reading output in between frees a program that is itself stuck writing to a full
// terminal.
void TerminalSession::type(const std::string& bytes) {
  std::size_t done = 0;
  const auto deadline = Clock::now() + DefaultDeadline;
  while (done < bytes.size() && master_fd_ >= 0 && Clock::now() < deadline) {
    const ssize_t n = ::write(master_fd_, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
    } else if (n < 0 && errno != EINTR && errno != EAGAIN) {
      ADD_FAILURE() << "writing to the terminal failed: " << std::strerror(errno);
      return;
    } else {
      pump(Millis{10});  // the program may be waiting for us to read before it reads
    }
  }
  if (done < bytes.size()) ADD_FAILURE() << "the program did not take the typed input in time";
}

// One round of the session: waits up to timeout for something to read, takes all that is there
// from the terminal and the standard error pipe, then looks whether the child has ended. The waits
// below are built on it; without it the screen does not change.
void TerminalSession::pump(Millis timeout) {
  pollfd fds[2];
  nfds_t count = 0;
  if (master_fd_ >= 0) fds[count++] = {master_fd_, POLLIN, 0};
  if (stderr_fd_ >= 0) fds[count++] = {stderr_fd_, POLLIN, 0};
  if (count == 0) return;
  const int ready = ::poll(fds, count, static_cast<int>(timeout.count()));
  char buffer[8192];
  if (ready > 0) {
    for (nfds_t i = 0; i < count; ++i) {
      // POLLHUP counts as readable because bytes written before the other end closed can still be
      // waiting.
      if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      for (;;) {
        const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
        if (n > 0) {
          if (fds[i].fd == master_fd_) {
            feed(buffer, static_cast<std::size_t>(n));
          } else {
            stderr_text_.append(buffer, static_cast<std::size_t>(n));
          }
          continue;
        }
        if (n < 0 && errno == EINTR) continue;
        // Setting the descriptor to -1 also tells wait_until and wait_for_exit that standard error
        // is complete.
        if (n == 0 && fds[i].fd == stderr_fd_) {  // every writer has gone
          ::close(stderr_fd_);
          stderr_fd_ = -1;
        }
        break;
      }
    }
  }
  reap(false);
}

// The condition is tried at least once, after taking in what has already arrived, even with a
// deadline of zero. When it fails the screen is not read again, so a caller's failure report shows
// the very state that was last tested.
bool TerminalSession::wait_until(const std::function<bool()>& condition, Millis deadline) {
  const auto end = Clock::now() + deadline;
  auto quiet_since = Clock::now();
  std::size_t seen = output_.size();
  for (;;) {
    pump(Millis{0});
    if (condition()) return true;
    const auto now = Clock::now();
    if (now >= end) return false;
    if (output_.size() != seen) {
      seen = output_.size();
      quiet_since = now;
    }
    // A program that has ended and gone quiet will not change the screen any more.
    if (exit_status_ && stderr_fd_ < 0 && now - quiet_since > Millis{300}) return false;
    const auto left = std::chrono::duration_cast<Millis>(end - now);
    // Short slices let conditions that do not depend on output be looked at again soon; with 7 ms
    // left the slice is 7 ms, not 20.
    pump(std::min(left, Millis{20}));
  }
}

// Quiet means that output_ has not grown for the given time, counted from this call at the
// earliest, so even an idle program costs that long.
bool TerminalSession::wait_for_quiet(Millis quiet, Millis deadline) {
  const auto end = Clock::now() + deadline;
  auto quiet_since = Clock::now();
  std::size_t seen = output_.size();
  while (Clock::now() < end) {
    pump(Millis{10});
    if (output_.size() != seen) {
      seen = output_.size();
      quiet_since = Clock::now();
    } else if (Clock::now() - quiet_since >= quiet) {
      return true;
    }
  }
  return false;
}

std::string TerminalSession::text(int row, int col, int count) const {
  std::string out;
  if (row < 0 || row >= rows_) return out;
  // Cells outside the screen are left out, not padded: 5 cells from column 78 of an 80-column
  // screen give 2, which cannot equal a longer expected text.
  for (int c = std::max(col, 0); c < std::min(col + count, cols_); ++c) {
    VTermScreenCell cell{};
    vterm_screen_get_cell(screen_, VTermPos{row, c}, &cell);
    out += glyph_of(cell);
  }
  return out;
}

std::string TerminalSession::row_text(int row) const { return text(row, 0, cols_); }

std::optional<std::pair<int, int>> TerminalSession::find_text(const std::string& needle) const {
  for (int r = 0; r < rows_; ++r) {
    const std::string line = row_text(r);
    const auto at = line.find(needle);
    // find gives a byte offset, while callers need a column: in "┌─A" the A is at byte 6 but in
    // column 2. A text that runs over the end of a row is not found.
    if (at != std::string::npos) return std::make_pair(r, glyph_count(line.substr(0, at)));
  }
  return std::nullopt;
}

std::string TerminalSession::dump_screen() const {
  std::ostringstream out;
  out << "screen " << rows_ << "x" << cols_
      << (alt_screen_ ? ", alternate screen" : ", main screen")
      << (cursor_visible_ ? ", cursor shown" : ", cursor hidden");
  if (exit_status_) {
    out << (exit_status_->exited ? ", exited with " + std::to_string(exit_status_->code)
                                 : ", killed by signal " + std::to_string(exit_status_->signal));
  }
  out << "\n    ";
  // Two ruler lines head the dump, tens above units: column 20 has a 2 over a 0, column 23 a blank
  // over a 3.
  for (int c = 0; c < cols_; ++c)
    out << (c % 10 == 0 ? static_cast<char>('0' + (c / 10) % 10) : ' ');
  out << "\n    ";
  for (int c = 0; c < cols_; ++c) out << static_cast<char>('0' + c % 10);
  out << "\n";
  for (int r = 0; r < rows_; ++r) {
    out << row_label(r) << " |" << row_text(r) << "|\n";
  }
  return out.str();
}

// Compares only the characters, not colours or attributes; each row is compared over its own
// length, so what stands to its right does not matter. A block without any row ending in a bar
// matches at once.
testing::AssertionResult TerminalSession::expect_screen(const std::string& block, int row, int col,
                                                        Millis deadline) {
  const std::vector<std::string> expected = block_rows(block);
  auto matches = [&] {
    for (std::size_t i = 0; i < expected.size(); ++i) {
      if (text(row + static_cast<int>(i), col, glyph_count(expected[i])) != expected[i])
        return false;
    }
    return true;
  };
  if (wait_until(matches, deadline)) return testing::AssertionSuccess();
  std::ostringstream out;
  out << "the screen did not show this block at (" << row << ", " << col << ") within "
      << deadline.count() << " ms:\n";
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const int r = row + static_cast<int>(i);
    const std::string actual = text(r, col, glyph_count(expected[i]));
    out << row_label(r) << (actual == expected[i] ? "   " : " !=") << " expected |" << expected[i]
        << "|\n";
    if (actual != expected[i]) out << "       actual   |" << actual << "|\n";
  }
  out << dump_screen();
  return testing::AssertionFailure() << out.str();
}

testing::AssertionResult TerminalSession::wait_for_text(int row, int col, const std::string& wanted,
                                                        Millis deadline) {
  // The bar added here is the end mark block_rows looks for, so trailing spaces in wanted count
  // and a bar inside it stays part of the text.
  return expect_screen(wanted + "|", row, col, deadline);
}

testing::AssertionResult TerminalSession::wait_for_text_anywhere(const std::string& wanted,
                                                                 Millis deadline) {
  if (wait_until([&] { return find_text(wanted).has_value(); }, deadline))
    return testing::AssertionSuccess();
  return testing::AssertionFailure() << "\"" << wanted << "\" did not appear on the screen within "
                                     << deadline.count() << " ms:\n"
                                     << dump_screen();
}

CellInfo TerminalSession::cell(int row, int col) const {
  VTermScreenCell raw{};
  vterm_screen_get_cell(screen_, VTermPos{row, col}, &raw);
  CellInfo info;
  info.glyph = glyph_of(raw);
  info.fg = resolve(screen_, raw.fg, true);
  info.bg = resolve(screen_, raw.bg, false);
  info.bold = raw.attrs.bold != 0;
  info.reverse = raw.attrs.reverse != 0;
  info.underline = raw.attrs.underline != 0;
  return info;
}

// Goes through the same resolve as cell, so the RGB values can be compared with those of a cell.
// The index has to be 0 to 255, as it is cut to a byte.
CellColour TerminalSession::palette_colour(int index) const {
  VTermColor colour;
  vterm_color_indexed(&colour, static_cast<std::uint8_t>(index));
  return resolve(screen_, colour, true);
}

ScreenSnapshot TerminalSession::snapshot() const {
  ScreenSnapshot shot;
  shot.rows = rows_;
  shot.cols = cols_;
  for (int r = 0; r < rows_; ++r)
    for (int c = 0; c < cols_; ++c) shot.cells.push_back(cell(r, c));
  return shot;
}

testing::AssertionResult TerminalSession::wait_for_snapshot(const ScreenSnapshot& expected,
                                                            const std::vector<CellRect>& masked,
                                                            Millis deadline) {
  // While waiting, a limit of 1 stops at the first difference, which keeps the repeated test
  // cheap; the failure report asks for up to 20. Cells in a masked rectangle are passed over.
  auto differences = [&](std::size_t limit) {
    std::vector<std::string> found;
    // With other dimensions a cell-by-cell comparison has no meaning, so this is reported as the
    // only difference.
    if (expected.rows != rows_ || expected.cols != cols_) {
      found.push_back("the screen size changed");
      return found;
    }
    for (int r = 0; r < rows_ && found.size() < limit; ++r) {
      for (int c = 0; c < cols_ && found.size() < limit; ++c) {
        bool skip = false;
        for (const auto& m : masked) skip = skip || m.contains(r, c);
        if (skip) continue;
        const CellInfo now = cell(r, c);
        if (!same_cell(expected.at(r, c), now)) {
          found.push_back("(" + std::to_string(r) + ", " + std::to_string(c) + "): expected " +
                          describe_cell(expected.at(r, c)) + ", got " + describe_cell(now));
        }
      }
    }
    return found;
  };
  if (wait_until([&] { return differences(1).empty(); }, deadline))
    return testing::AssertionSuccess();
  std::ostringstream out;
  out << "the screen did not come back as it was within " << deadline.count()
      << " ms; first differences:\n";
  for (const auto& d : differences(20)) out << "  " << d << "\n";
  out << "expected screen:\n";
  for (int r = 0; r < expected.rows; ++r) {
    out << row_label(r) << " |";
    for (int c = 0; c < expected.cols; ++c) out << expected.at(r, c).glyph;
    out << "|\n";
  }
  out << "current " << dump_screen();
  return testing::AssertionFailure() << out.str();
}

void TerminalSession::resize(int rows, int cols) {
  rows_ = rows;
  cols_ = cols;
  // The emulator is resized before the kernel is told, so that the redraw the program sends on
  // SIGWINCH is already laid out at the new size.
  vterm_set_size(vterm_, rows, cols);
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(cols);
  // The kernel sends SIGWINCH to the terminal's foreground process group.
  if (::ioctl(master_fd_, TIOCSWINSZ, &size) != 0)
    ADD_FAILURE() << "TIOCSWINSZ failed: " << std::strerror(errno);
}

// The status is looked at first, so that no signal goes to a process number already given back.
// Only the program itself is signalled, not its group.
void TerminalSession::send_signal(int signal_number) {
  reap(false);
  if (pid_ > 0 && !exit_status_) ::kill(pid_, signal_number);
}

// Works in two steps: output is read until the child's status is there, then up to one more second
// goes to the last of the output. Only the first step can make it return nothing; a drain that
// runs out of time still returns the status.
std::optional<ExitStatus> TerminalSession::wait_for_exit(Millis deadline) {
  if (pid_ <= 0) return std::nullopt;
  // The end shows in the child's status, not in output that would wake the wait: looked at often.
  const auto until = Clock::now() + deadline;
  while (!exit_status_ && Clock::now() < until) pump(Millis{2});
  if (!exit_status_) return std::nullopt;
  // The last bytes written before the exit may still be on their way through the pty: a
  // marker written on the terminal's side now comes out behind all of them. Then standard
  // error is read to its end.
  const auto end = Clock::now() + Millis{1000};
  if (master_fd_ >= 0 && slave_fd_ >= 0) {
    pump(Millis{0});
    // Set before the first byte is written, or feed would pass the start of the marker on to the
    // screen.
    drain_marker_ = "\x1b_velmor-harness-drained\x1b\\";
    // feed clears drain_marker_ as soon as the marker has come through, so the writing loop works
    // from its own copy.
    const std::string marker = drain_marker_;
    // O_NONBLOCK belongs to the open terminal, not to this one descriptor, so the old flags are
    // put back after the marker is written.
    const int flags = ::fcntl(slave_fd_, F_GETFL);
    ::fcntl(slave_fd_, F_SETFL, flags | O_NONBLOCK);  // a full pty is read meanwhile
    std::size_t sent = 0;
    // If the pty is full, nothing is sent and up to 10 ms go to reading, which makes room; after a
    // successful write only what is already there is read.
    while (sent < marker.size() && Clock::now() < end) {
      const ssize_t n = ::write(slave_fd_, marker.data() + sent, marker.size() - sent);
      if (n > 0) sent += static_cast<std::size_t>(n);
      pump(Millis{n > 0 ? 0 : 10});
    }
    ::fcntl(slave_fd_, F_SETFL, flags);
    while (!drain_marker_.empty() && Clock::now() < end) pump(Millis{10});
    if (!drain_marker_.empty()) {
      // It did not come through: what was held back is output all the same.
      const std::string held = std::exchange(drain_held_, {});
      // Cleared before feed is called, which would otherwise hold the same bytes back again.
      drain_marker_.clear();
      feed(held.data(), held.size());
    }
  }
  while (stderr_fd_ >= 0 && Clock::now() < end) pump(Millis{10});
  return exit_status_;
}

// Leaves the program's output unread, so one that writes more than the pty holds will block and
// not exit. The poll without descriptors is just a 5 ms sleep between looks.
std::optional<ExitStatus> TerminalSession::wait_for_exit_unread(Millis deadline) {
  const auto end = Clock::now() + deadline;
  for (;;) {
    reap(false);
    if (exit_status_ || Clock::now() >= end) return exit_status_;
    ::poll(nullptr, 0, 5);
  }
}

// Closing the master hangs up the terminal, as when its window goes away. With master_fd_ at -1,
// type, pump and on_output leave the terminal alone from then on.
void TerminalSession::hang_up() {
  if (master_fd_ >= 0) ::close(master_fd_);
  master_fd_ = -1;
}

std::pair<int, int> TerminalSession::cursor_position() const {
  VTermPos at{};
  vterm_state_get_cursorpos(vterm_obtain_state(vterm_), &at);
  return {at.row, at.col};
}

// Read through the slave side the session holds open, so it also shows the settings a program left
// behind when it ended. If no terminal was opened, the result is all zeros.
termios TerminalSession::current_termios() const {
  termios now{};
  if (slave_fd_ >= 0) ::tcgetattr(slave_fd_, &now);
  return now;
}

// ---- free helpers ----

std::vector<std::string> block_rows(const std::string& block) {
  // The last bar of a line ends its row, so spaces before it count and earlier bars are text.
  // Lines without a bar are skipped, such as the empty one after the opening of a raw string:
  // "\nab |\n" gives the single row "ab ".
  std::vector<std::string> rows;
  std::istringstream in(block);
  std::string line;
  while (std::getline(in, line)) {
    const auto bar = line.rfind('|');
    if (bar == std::string::npos) continue;
    rows.push_back(line.substr(0, bar));
  }
  return rows;
}

std::string utf8_of(std::uint32_t code_point) {
  std::string out;
  append_utf8(out, static_cast<char32_t>(code_point));
  return out;
}

int glyph_count(const std::string& utf8) {
  int n = 0;
  // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted: "┌A" has four bytes
  // and gives 2. Combining marks count as characters of their own.
  for (const char ch : utf8) n += (static_cast<unsigned char>(ch) & 0xC0) != 0x80;
  return n;
}

// An empty result means the settings agree. Of the control characters only VMIN and VTIME are
// compared, the two that govern reads in raw mode.
std::string termios_difference(const termios& expected, const termios& actual) {
  std::ostringstream out;
  auto word = [&](const char* name, tcflag_t a, tcflag_t b) {
    if (a != b)
      out << name << " expected 0x" << std::hex << a << " got 0x" << b << std::dec << "; ";
  };
  word("c_iflag", expected.c_iflag, actual.c_iflag);
  word("c_oflag", expected.c_oflag, actual.c_oflag);
  word("c_cflag", expected.c_cflag, actual.c_cflag);
  word("c_lflag", expected.c_lflag, actual.c_lflag);
  if (expected.c_cc[VMIN] != actual.c_cc[VMIN] || expected.c_cc[VTIME] != actual.c_cc[VTIME])
    out << "VMIN/VTIME differ; ";
  return out.str();
}

TempFolder::TempFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "velmor-e2e-XXXXXX").string();
  // mkdtemp writes the chosen name over the X's in place, so pattern holds the real path
  // afterwards. On failure path_ stays empty, and the destructor then removes nothing.
  if (::mkdtemp(pattern.data()) == nullptr) {
    ADD_FAILURE() << "mkdtemp failed: " << std::strerror(errno);
    return;
  }
  path_ = pattern;
  ::chmod(path_.c_str(), 0755);  // a dropped-privilege child must be able to enter it
}

TempFolder::~TempFolder() {
  if (path_.empty()) return;
  std::error_code ignored;
  // A test may have made the folder read-only; without the owner's rights back, its entries could
  // not be deleted. The overloads with an error code are used because a destructor must not throw.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ignored);
  std::filesystem::remove_all(path_, ignored);
}

void TempFolder::write(const std::string& name, const std::string& contents) const {
  std::ofstream out(file(name), std::ios::binary | std::ios::trunc);
  out << contents;
  if (!out) ADD_FAILURE() << "could not write " << file(name);
}

// No value means the file could not be opened; an empty file gives an empty string.
std::optional<std::string> TempFolder::read(const std::string& name) const {
  std::ifstream in(file(name), std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

}  // namespace velmor

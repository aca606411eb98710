// The command runner: fork, exec the shell in its own process group, wait as a shell does.
#include "tty/terminal_shell.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

#include "tty/terminal_restore.h"

namespace velmor {

namespace {

// Hands the terminal to a process group; SIGTTOU is held off, as a background caller gets it.
void give_terminal_to(int fd, pid_t group) {
  sigset_t ttou, before;
  sigemptyset(&ttou);
  sigaddset(&ttou, SIGTTOU);
  sigprocmask(SIG_BLOCK, &ttou, &before);
  tcsetpgrp(fd, group);
  sigprocmask(SIG_SETMASK, &before, nullptr);
}

void on_child(int) {}  // only to wake the wait

}  // namespace

int run_command_line(const char* shell_path, const std::string& line,
                     const CommandTerminal& terminal) {
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) return -1;
  const int fd = terminal.fd;
  const bool job_control = fd >= 0 && isatty(fd) != 0 && tcgetpgrp(fd) == getpgrp();

  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  struct sigaction old_int {
  }, old_quit{};
  sigaction(SIGINT, &ignore, &old_int);
  sigaction(SIGQUIT, &ignore, &old_quit);
  // The wait below sleeps until the command changes state or the program is asked to end;
  // those signals are held until then, so none can come between a look and the sleep.
  struct sigaction note_child {
  }, old_child{};
  note_child.sa_handler = on_child;
  sigemptyset(&note_child.sa_mask);
  sigaction(SIGCHLD, &note_child, &old_child);
  sigset_t held, unheld;
  sigemptyset(&held);
  for (int sig : {SIGCHLD, SIGTERM, SIGHUP}) sigaddset(&held, sig);
  sigprocmask(SIG_BLOCK, &held, &unheld);
  sigset_t waiting = unheld;
  for (int sig : {SIGCHLD, SIGTERM, SIGHUP}) sigdelset(&waiting, sig);

  const pid_t child = fork();
  if (child == 0) {
    sigprocmask(SIG_SETMASK, &unheld, nullptr);
    if (job_control) {
      // Both sides set the group and the terminal's foreground, whichever runs first.
      setpgid(0, 0);
      give_terminal_to(fd, getpid());
    }
    // The command gets the signal dispositions the calculator itself was started with.
    sigaction(SIGINT, &old_int, nullptr);
    sigaction(SIGQUIT, &old_quit, nullptr);
    close(report[0]);
    execl(shell_path, "sh", "-c", line.c_str(), static_cast<char*>(nullptr));
    const int error = errno;
    [[maybe_unused]] const ssize_t n = write(report[1], &error, sizeof error);
    _exit(127);
  }
  close(report[1]);
  int status = -1;
  if (child > 0) {
    if (job_control) {
      setpgid(child, child);
      give_terminal_to(fd, child);
    }
    int exec_error = 0;
    ssize_t got;
    do got = read(report[0], &exec_error, sizeof exec_error);
    while (got < 0 && errno == EINTR);
    int wait_status = 0;
    pid_t waited;
    bool passed_on = false;
    for (;;) {
      // Asked to end (SIGTERM, SIGHUP): the command is ended the same way, as a shell ends
      // its jobs when it is hung up, so that the calculator can leave in time.
      if (ending_signal() != 0 && !passed_on) {
        passed_on = true;
        kill(job_control ? -child : child, ending_signal());
        kill(job_control ? -child : child, SIGCONT);
      }
      waited = waitpid(child, &wait_status, WNOHANG | (job_control ? WUNTRACED : 0));
      if (waited == 0) {
        ppoll(nullptr, 0, nullptr, &waiting);  // returns once a held signal has been handled
        continue;
      }
      if (waited < 0 && errno == EINTR) continue;
      if (waited != child || !WIFSTOPPED(wait_status)) break;
      // The command stopped (Ctrl-Z): stop with it, as the user's shell expects of its job,
      // and when continued, continue it in the modes it had.
      termios job_modes{};
      const bool have_modes = tcgetattr(fd, &job_modes) == 0;
      give_terminal_to(fd, getpgrp());
      if (terminal.on_stop) terminal.on_stop();
      stop_self();
      if (terminal.on_continue) terminal.on_continue();
      if (have_modes) tcsetattr(fd, TCSADRAIN, &job_modes);
      give_terminal_to(fd, child);
      kill(-child, SIGCONT);
    }
    if (job_control) give_terminal_to(fd, getpgrp());
    if (got > 0 || waited != child)
      status = -1;
    else if (WIFEXITED(wait_status))
      status = WEXITSTATUS(wait_status);
    else if (WIFSIGNALED(wait_status))
      status = 128 + WTERMSIG(wait_status);
  }
  close(report[0]);
  sigprocmask(SIG_SETMASK, &unheld, nullptr);
  sigaction(SIGCHLD, &old_child, nullptr);
  sigaction(SIGINT, &old_int, nullptr);
  sigaction(SIGQUIT, &old_quit, nullptr);
  return status;
}

}  // namespace velmor

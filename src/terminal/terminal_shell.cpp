// The command runner: fork, exec the shell, wait; a close-on-exec pipe tells a failed exec.
#include "terminal/terminal_shell.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace velmor {

// Forks a child that execs the shell, and tells a failed start from a failing command by a pipe
// that a successful exec closes. The parent reads that pipe first and then collects the child; if
// fork fails, both steps are skipped and the result stays -1.
int run_command_line(const char* shell_path, const std::string& line) {
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) return -1;

  struct sigaction ignore{};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  struct sigaction old_int{}, old_quit{};
  sigaction(SIGINT, &ignore, &old_int);
  sigaction(SIGQUIT, &ignore, &old_quit);

  const pid_t child = fork();
  if (child == 0) {
    // The command gets the signal dispositions the calculator itself was started with.
    sigaction(SIGINT, &old_int, nullptr);
    sigaction(SIGQUIT, &old_quit, nullptr);
    close(report[0]);
    execl(shell_path, "sh", "-c", line.c_str(), static_cast<char*>(nullptr));
    const int error = errno;
    [[maybe_unused]] const ssize_t n = write(report[1], &error, sizeof error);
    _exit(127);
  }
  // The parent's own write end must go before the read, or the read would never see end of file.
  close(report[1]);
  int status = -1;
  if (child > 0) {
    int exec_error = 0;
    ssize_t got;
    do got = read(report[0], &exec_error, sizeof exec_error);
    while (got < 0 && errno == EINTR);
    int wait_status = 0;
    pid_t waited;
    do waited = waitpid(child, &wait_status, 0);
    while (waited < 0 && errno == EINTR);
    // Any bytes read are the errno of a failed exec. Otherwise exit 3 gives 3, and death by signal
    // 9 gives 128 + 9 = 137.
    if (got > 0 || waited != child)
      status = -1;
    else if (WIFEXITED(wait_status))
      status = WEXITSTATUS(wait_status);
    else if (WIFSIGNALED(wait_status))
      status = 128 + WTERMSIG(wait_status);
  }
  close(report[0]);
  sigaction(SIGINT, &old_int, nullptr);
  sigaction(SIGQUIT, &old_quit, nullptr);
  return status;
}

}  // namespace velmor

// velmor: the program entry; arguments, the terminal, and the exit status.
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/main_loop.h"
#include "terminal/printable_text.h"
#include "terminal/terminal_platform.h"
#include "terminal/terminal_restore.h"

#if defined(__SANITIZE_ADDRESS__)
#define VELMOR_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VELMOR_ADDRESS_SANITIZER 1
#endif
#endif
#ifdef VELMOR_ADDRESS_SANITIZER
// When newterm refuses a terminal type the terminal library keeps the block it set up for the
// screen; that one block is the library's, not a leak of the program's.
extern "C" const char* __lsan_default_suppressions() { return "leak:new_prescr\n"; }
#endif

namespace {

constexpr const char* Usage = "usage: velmor [--fresh] [--help | --version]";

void print_help() {
  std::printf(
      "%s\n"
      "Velmor is a full-screen RPN scientific calculator for the terminal.\n"
      "Run it in an 80x24 or larger terminal; Escape quits and saves the settings to\n"
      "VELMOR.INI and the stacks, registers and last x to VELMOR.STK in the current\n"
      "directory, and the next start brings them back.\n"
      "  --fresh    start with empty stacks and registers (VELMOR.STK is still written)\n"
      "  --help     print this text\n"
      "  --version  print the version\n",
      Usage);
}

// One line on standard error, the outside part of it escaped.
void warn(const std::string& what, const std::string& matter) {
  if (!matter.empty())
    std::fprintf(stderr, "velmor: %s%s\n", what.c_str(), velmor::printable_text(matter).c_str());
}

// Standard output once the help or version text is written: 0 when all of it went out, else
// 1 with the reason on standard error (a full disk, a closed pipe, no standard output at all).
int finish_output() {
  errno = 0;
  if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return 0;
  const int error = errno != 0 ? errno : EIO;
  std::fprintf(stderr, "velmor: cannot write to standard output: %s\n", std::strerror(error));
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  // Only the character set: it decides which bytes of outside text can be shown as they are.
  std::setlocale(LC_CTYPE, "");
  const char* first_option = nullptr;
  velmor::StartOptions start;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--fresh") == 0) {
      start.fresh = true;
      continue;
    }
    if (std::strcmp(argv[i], "--help") != 0 && std::strcmp(argv[i], "--version") != 0) {
      std::fprintf(stderr, "velmor: unknown argument '%s'; %s\n",
                   velmor::printable_text(argv[i]).c_str(), Usage);
      return 2;
    }
    if (first_option == nullptr) first_option = argv[i];
  }
  if (first_option != nullptr) {
    if (std::strcmp(first_option, "--help") == 0) {
      print_help();
    } else {
      std::printf("velmor %s\n", VELMOR_VERSION);
    }
    return finish_output();
  }
  std::string error;
  auto platform = velmor::open_terminal_platform(&error);
  if (!platform) {
    std::fprintf(stderr, "velmor: %s\n", error.c_str());
    return 2;
  }
  velmor::RunNotices notices;
  const int status = velmor::run_calculator(*platform, &notices, start);
  platform.reset();  // the terminal is given back before anything is printed
  for (const velmor::FileNotice& file : notices.files) warn("", file.damaged);
  for (const velmor::FileNotice& file : notices.files)
    warn(file.keeps + " not saved to " + file.name + ": ", file.not_saved);
  // Ended by SIGTERM or SIGHUP (after saving, as Escape does): the caller sees that signal.
  if (const int sig = velmor::ending_signal(); sig != 0) {
    velmor::cancel_ending_deadline();
    std::fflush(nullptr);
    std::signal(sig, SIG_DFL);
    std::raise(sig);
  }
  return status;
}

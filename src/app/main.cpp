// velmor: the program entry; arguments, the terminal, and the exit status.
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/main_loop.h"
#include "platform/terminal_platform.h"
#include "platform/terminal_restore.h"

namespace {

constexpr const char* Usage = "usage: velmor [--help | --version]";

void print_help() {
  std::printf(
      "%s\n"
      "Velmor is a full-screen RPN scientific calculator for the terminal.\n"
      "Run it without arguments in an 80x25 or larger terminal; Escape quits and saves\n"
      "the settings to VELMOR.INI in the current directory.\n",
      Usage);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) {
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
      print_help();
      return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
      std::printf("velmor %s\n", VELMOR_VERSION);
      return 0;
    }
    std::fprintf(stderr, "velmor: unknown argument '%s'; %s\n", argv[1], Usage);
    return 2;
  }
  std::string error;
  auto platform = velmor::open_terminal_platform(&error);
  if (!platform) {
    std::fprintf(stderr, "velmor: %s\n", error.c_str());
    return 2;
  }
  std::string save_warning;
  const int status = velmor::run_calculator(*platform, &save_warning);
  platform.reset();  // the terminal is given back before anything is printed
  if (!save_warning.empty())
    std::fprintf(stderr, "velmor: settings not saved to VELMOR.INI: %s\n", save_warning.c_str());
  // Ended by SIGTERM or SIGHUP (after saving, as Escape does): the caller sees that signal.
  if (const int sig = velmor::ending_signal(); sig != 0) {
    velmor::cancel_ending_deadline();
    std::fflush(nullptr);
    std::signal(sig, SIG_DFL);
    std::raise(sig);
  }
  return status;
}

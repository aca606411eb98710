/*
 * Types a list of key scripts on a scripted platform, one fresh device per script, and prints the
 * text that run_lines emits for it; the result is this printout, since no expectation is checked.
 */
#include <gtest/gtest.h>
#include <cstdio>
#include "lines/line_run.h"
#include "platform/key_names.h"
#include "support/scripted_platform.h"
namespace velmor {
TEST(Probe, Print) {
  const char* cases[] = {"2 Enter a", "2 Enter 3 Enter a a", "5 n 07 Enter", "5 n Esc", "F 3 Enter", "F Down Down Enter 2 Enter", "1 Enter 2 Enter 3 S", "2 Enter 3 + Ctrl-z", "Ctrl-r 1 2 * Ctrl-r 3 Ctrl-p 1", "Ctrl-r 1 2 * I Ctrl-r 3 Ctrl-p 1", "2 Enter 7.5 Enter 41.5 Ctrl-x Ctrl-w Ctrl-o", "Ctrl-e s", "Ctrl-e Ctrl-z", "F1 PgDn x", "y", "q", "Ctrl-c", "Ctrl-t", "Ctrl-k", "h s", "D ls Enter", "12 y", "1.5e3 Enter", "Alt-a", "n 5"};
  for (const char* c : cases) {
    ScriptedPlatform device;
    const ParsedKeys parsed = parse_keys(std::string(c) + " Esc");
    for (const WrittenKey& k : parsed.keys) device.type(k.code);
    std::string out;
    // Text collected before an exception is kept and marked, and the loop goes on with the next
    // script.
    try { run_lines(device, [&out](const std::string& b) { out += b; }, LineOptions{}, "first", nullptr); } catch (...) { out += "<<script exhausted>>"; }
    std::printf("=== %s\n%s", c, out.c_str());
  }
}
}

// The floor of a one-shot run: a program with the calculator's runtime that prints its argument
// and does nothing else, so that what starting the runtime costs is told from velmor's own work.
#include <cmath>
#include <cstdio>
#include <string>

int main(int argc, char** argv) {
  const std::string text = argc > 1 ? argv[1] : "";
  std::printf("%s\n", text.c_str());
  // A call into libm, so that it is loaded as it is for the calculator: 0 for one argument.
  return static_cast<int>(std::cbrt(static_cast<double>(argc - 2)));
}

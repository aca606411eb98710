// Fuzzes the trail file's reader: any bytes read in bounded work, and what reads whole writes
// back to text that reads the same, value bits and all.
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "settings/trail_file.h"

namespace {

std::string shortest(double v) {
  char text[64];
  const auto result = std::to_chars(text, text + sizeof text, v);
  return std::string(text, result.ptr);
}

bool same_bits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const velmor::TrailFileReading read =
      velmor::read_trail_file(std::string_view(reinterpret_cast<const char*>(data), size));
  if (read.damaged) {
    if (read.damaged_line < 1 || read.problem.empty()) std::abort();
    return 0;
  }
  const velmor::TrailFileReading again =
      velmor::read_trail_file(velmor::trail_file_text(read.lines, shortest));
  if (again.damaged || again.lines.size() != read.lines.size()) std::abort();
  for (std::size_t i = 0; i < read.lines.size(); ++i) {
    const velmor::TrailFileLine& a = read.lines[i];
    const velmor::TrailFileLine& b = again.lines[i];
    if (a.text != b.text || a.has_value != b.has_value) std::abort();
    // An imaginary part of +0 is left out of the text and reads back as +0.
    if (a.has_value && (!same_bits(a.value.re, b.value.re) || !same_bits(a.value.im, b.value.im)))
      std::abort();
  }
  return 0;
}

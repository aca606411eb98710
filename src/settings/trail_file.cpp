// The trail file's text: a line of the window and the exact value behind it, read back strictly.
#include "settings/trail_file.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace velmor {

namespace {

// The number must fill the whole word: "1.5x" fails because parsing stops at the x, and a value
// out of double's range fails through ec.
bool read_double(std::string_view word, double& value) {
  const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
  return !word.empty() && ec == std::errc{} && end == word.data() + word.size();
}

bool is_control(char c) {
  // Where char is signed, bytes from 0x80 up would be negative and count as below 0x20; the cast
  // lets them through as text.
  const auto byte = static_cast<unsigned char>(c);
  return byte < 0x20 || byte == 0x7f;
}

// The value after the tab: one word, or two separated by one blank.
bool read_value(std::string_view words, Complex& value) {
  const std::size_t blank = words.find(' ');
  // The writer leaves out an imaginary part of +0, so a single word must give back exactly that.
  value.im = 0.0;
  if (blank == std::string_view::npos) return read_double(words, value.re);
  // Only the first blank splits: "1 2 3" leaves "2 3" as the second word, which read_double
  // refuses.
  return read_double(words.substr(0, blank), value.re) &&
         read_double(words.substr(blank + 1), value.im);
}

// One line of an entry, without its line end; the problem when it is damaged.
const char* read_line(std::string_view line, TrailFileLine& out) {
  if (line.size() > TrailFileLongestLine) return "the line is too long";
  const std::size_t tab = line.find('\t');
  // Without a tab, tab is npos and substr takes the whole line.
  const std::string_view text = line.substr(0, tab);
  if (text.empty()) return "the line is empty";
  for (char c : text)
    if (is_control(c)) return "a control character";
  out.text = std::string(text);
  out.has_value = tab != std::string_view::npos;
  out.value = Complex{0, 0};
  // A tab with nothing after it is damage, since the empty word fails in read_double.
  if (out.has_value && !read_value(line.substr(tab + 1), out.value))
    return "a value is not a number";
  return nullptr;
}

// "lines left out: 3, 7, 9", the first few of them and how many more.
std::string left_out_text(const std::vector<int>& lines) {
  constexpr std::size_t Named = 5;
  std::string text = lines.size() == 1 ? "line left out: " : "lines left out: ";
  for (std::size_t i = 0; i < lines.size() && i < Named; ++i)
    text += (i == 0 ? "" : ", ") + std::to_string(lines[i]);
  if (lines.size() > Named) text += " and " + std::to_string(lines.size() - Named) + " more";
  return text;
}

}  // namespace

std::string trail_file_text(const std::vector<TrailFileLine>& lines,
                            std::string (*exact_text)(double)) {
  std::string text = TrailFileFirstLine;
  text += '\n';
  for (const TrailFileLine& line : lines) {
    text += line.text;
    if (line.has_value) {
      text += '\t';
      text += exact_text(line.value.re);
      // -0 compares equal to 0.0, so signbit is needed to keep its sign; NaN compares unequal and
      // is written too.
      if (line.value.im != 0.0 || std::signbit(line.value.im)) {
        text += ' ';
        text += exact_text(line.value.im);
      }
    }
    text += '\n';
  }
  return text;
}

TrailFileReading read_trail_file(std::string_view text) {
  TrailFileReading reading;
  std::vector<int> left_out;
  int number = 0;
  while (!text.empty()) {
    ++number;
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const char* problem = nullptr;
    TrailFileLine read;
    if (number == 1) {
      if (line != TrailFileFirstLine) problem = "it does not begin with VELMOR.TRL 1";
    } else {
      problem = read_line(line, read);
    }
    if (problem != nullptr) {
      if (!reading.damaged) {
        reading.damaged = true;
        reading.damaged_line = number;
        reading.problem = problem;
      }
      // Without the first line nothing after it is known to be a trail.
      if (number == 1) return reading;
      left_out.push_back(number);
      continue;
    }
    if (number > 1) reading.lines.push_back(std::move(read));
  }
  if (!left_out.empty()) reading.problem += "; " + left_out_text(left_out);
  if (number == 0) {
    reading.damaged = true;
    reading.damaged_line = 1;
    reading.problem = "the file is empty";
  }
  return reading;
}

}  // namespace velmor

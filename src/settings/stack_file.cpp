// The stacks file's text: written line by line, read back strictly so that damage is noticed.
#include "settings/stack_file.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <system_error>

#include "numtext/character_classes.h"

namespace velmor {

namespace {

// Far longer than any line the writer makes (about 60 characters), so hand-edited spacing
// still reads; a longer line is damage, and no line is searched further than this.
constexpr std::size_t LongestLine = 256;
constexpr std::size_t MostWords = 5;

void append_number(std::string& text, double value) {
  char buffer[64];
  // Shortest text that reads back as the same double; nan, -nan, inf and -inf as such.
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  text.append(buffer, ec == std::errc{} ? end : buffer);
}

void append_pair(std::string& text, const Complex& value) {
  append_number(text, value.re);
  text += ' ';
  append_number(text, value.im);
  text += '\n';
}

std::string two_digits(int n) {
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "%02d", n);
  return buffer;
}

// The words of one line, blanks and tabs between them; more than MostWords is an error.
struct Words {
  std::array<std::string_view, MostWords> word{};
  std::size_t count = 0;
  bool too_many = false;
};

Words split(std::string_view line) {
  Words w;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && is_blank(line[i])) ++i;
    if (i == line.size()) break;
    const std::size_t start = i;
    while (i < line.size() && !is_blank(line[i])) ++i;
    if (w.count == MostWords) {
      w.too_many = true;
      break;
    }
    w.word[w.count++] = line.substr(start, i - start);
  }
  return w;
}

bool read_int(std::string_view word, int& value) {
  const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
  return ec == std::errc{} && end == word.data() + word.size();
}

bool read_double(std::string_view word, double& value) {
  const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
  return ec == std::errc{} && end == word.data() + word.size();
}

// Reads the text line by line and remembers where and why it stopped.
class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}

  // The next line's words, or false (with the problem noted) when there is no whole line.
  bool next(Words& words, const char* expected) {
    ++line_;
    if (pos_ == text_.size()) return fail(std::string("the file ends before ") + expected);
    const std::string_view rest = text_.substr(pos_, LongestLine + 1);
    const std::size_t end = rest.find('\n');
    if (end == std::string_view::npos) {
      return fail(rest.size() > LongestLine ? "the line is too long" : "the last line is cut off");
    }
    std::string_view line = rest.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    pos_ += end + 1;
    words = split(line);
    if (words.too_many) return fail("the line has too many words");
    return true;
  }

  bool at_end() const { return pos_ == text_.size(); }
  int line() const { return line_; }

  bool fail(std::string problem) {
    if (problem_.empty()) problem_ = std::move(problem);
    return false;
  }
  const std::string& problem() const { return problem_; }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
  int line_ = 0;
  std::string problem_;
};

// Word `at` of the line as a whole number from low to high.
bool labelled_int(const Words& w, std::size_t at, int low, int high, int& value) {
  return w.count > at && read_int(w.word[at], value) && value >= low && value <= high;
}

// Words `at` and `at` + 1 as the real and imaginary parts, and nothing after them.
bool labelled_pair(const Words& w, std::size_t at, Complex& value) {
  return w.count == at + 2 && read_double(w.word[at], value.re) &&
         read_double(w.word[at + 1], value.im);
}

// Reads every line after the first into contents; false at the first damage.
bool read_body(Reader& reader, StackFileContents& contents, int stack_max) {
  Words w;
  int n = 0;
  if (!reader.next(w, "the current stack")) return false;
  if (!(w.count == 2 && w.word[0] == "current" && labelled_int(w, 1, 0, StackCount - 1, n)))
    return reader.fail("expected \"current\" and a stack from 0 to 3");
  contents.current_stack = n;

  if (!reader.next(w, "the imaginary mode")) return false;
  if (!(w.count == 2 && w.word[0] == "imaginary" && labelled_int(w, 1, 0, 1, n)))
    return reader.fail("expected \"imaginary\" and 0 or 1");
  contents.imaginary_mode = n == 1;

  if (!reader.next(w, "last x")) return false;
  Complex value;
  if (!(w.count >= 1 && w.word[0] == "last_x" && labelled_pair(w, 1, value)))
    return reader.fail("expected \"last_x\" and two numbers");
  contents.last_x = value;

  for (int k = 0; k < StackCount; ++k) {
    if (!reader.next(w, "every stack")) return false;
    int stack = -1;
    int top = -1;
    if (!(w.count == 4 && w.word[0] == "stack" && labelled_int(w, 1, k, k, stack) &&
          w.word[2] == "top" && labelled_int(w, 3, 0, MaxStackMax, top)))
      return reader.fail("expected \"stack " + std::to_string(k) + " top\" and 0 to " +
                         std::to_string(MaxStackMax));
    std::vector<Complex>& entries = contents.stacks[static_cast<std::size_t>(k)];
    entries.clear();
    for (int i = 0; i <= top; ++i) {
      int index = -1;
      const bool read = reader.next(w, "every entry of the stack");
      if (read && w.count >= 1 && w.word[0] == "entry" && labelled_int(w, 1, i, i, index) &&
          labelled_pair(w, 2, value)) {
        if (i <= stack_max) entries.push_back(value);
        continue;
      }
      if (entries.empty()) entries.push_back(ZeroValue);
      return read ? reader.fail("expected \"entry " + std::to_string(i) + "\" and two numbers")
                  : false;
    }
  }

  for (int r = 0; r < RegisterCount; ++r) {
    if (!reader.next(w, "every register")) return false;
    int index = -1;
    if (!(w.count >= 1 && w.word[0] == "register" && labelled_int(w, 1, r, r, index) &&
          labelled_pair(w, 2, value)))
      return reader.fail("expected \"register " + two_digits(r) + "\" and two numbers");
    contents.registers[static_cast<std::size_t>(r)] = value;
  }
  if (!reader.at_end()) {
    Words ignored;
    reader.next(ignored, "");
    return reader.fail("there is more after the last register");
  }
  return true;
}

}  // namespace

StackFileContents::StackFileContents() {
  for (auto& entries : stacks) entries.assign(1, ZeroValue);
  registers.fill(ZeroValue);
}

StackFileContents stack_file_contents(const StackSet& stacks, const Registers& registers,
                                      const Complex& last_x, bool imaginary_mode) {
  StackFileContents contents;
  for (int k = 0; k < StackCount; ++k) {
    std::vector<Complex>& entries = contents.stacks[static_cast<std::size_t>(k)];
    entries.clear();
    for (int i = 0; i <= stacks.top_of(k); ++i) entries.push_back(stacks.entry_of(k, i));
  }
  contents.current_stack = stacks.current();
  contents.registers = registers;
  contents.last_x = last_x;
  contents.imaginary_mode = imaginary_mode;
  return contents;
}

void restore_stacks(const StackFileContents& contents, StackSet& stacks) {
  for (int k = 0; k < StackCount; ++k) {
    const std::vector<Complex>& entries = contents.stacks[static_cast<std::size_t>(k)];
    const int count = std::min(static_cast<int>(entries.size()), stacks.stack_max() + 1);
    stacks.set_current(k);
    for (int i = 0; i < count; ++i) stacks.entry(i) = entries[static_cast<std::size_t>(i)];
    stacks.set_top(std::max(count - 1, 0));
  }
  stacks.set_current(contents.current_stack);
}

std::string stack_file_text(const StackFileContents& contents) {
  std::string text = StackFileFirstLine;
  text += '\n';
  text += "current " + std::to_string(contents.current_stack & 3) + '\n';
  text += contents.imaginary_mode ? "imaginary 1\n" : "imaginary 0\n";
  text += "last_x ";
  append_pair(text, contents.last_x);
  for (int k = 0; k < StackCount; ++k) {
    const std::vector<Complex>& entries = contents.stacks[static_cast<std::size_t>(k)];
    // A stack always has its X, and no more entries than a stack can hold.
    const std::size_t count =
        std::clamp<std::size_t>(entries.size(), 1, static_cast<std::size_t>(MaxStackMax) + 1);
    text += "stack " + std::to_string(k) + " top " + std::to_string(count - 1) + '\n';
    for (std::size_t i = 0; i < count; ++i) {
      text += "entry " + std::to_string(i) + ' ';
      append_pair(text, i < entries.size() ? entries[i] : ZeroValue);
    }
  }
  for (int r = 0; r < RegisterCount; ++r) {
    text += "register " + two_digits(r) + ' ';
    append_pair(text, contents.registers[static_cast<std::size_t>(r)]);
  }
  return text;
}

StackFileReading read_stack_file(std::string_view text, int stack_max) {
  StackFileReading reading;
  Reader reader(text);
  Words w;
  bool whole = false;
  if (!reader.next(w, "its first line")) {
    // Nothing is read from a file that does not name the format.
  } else if (!(w.count == 2 && w.word[0] == "VELMOR.STK" && w.word[1] == "1")) {
    reader.fail("the first line is not \"" + std::string(StackFileFirstLine) + "\"");
  } else {
    whole = read_body(reader, reading.contents, std::clamp(stack_max, 1, MaxStackMax));
  }
  if (!whole) {
    reading.damaged = true;
    reading.damaged_line = reader.line();
    reading.problem = reader.problem();
  }
  return reading;
}

}  // namespace velmor

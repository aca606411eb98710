// VELMOR.PRG as text: a first line naming the format, then one line of keys a slot.
#include "settings/program_file.h"

#include <vector>

#include "platform/key_names.h"

namespace velmor {

namespace {

bool blank(char c) { return c == ' ' || c == '\t'; }

std::string_view trimmed(std::string_view line) {
  while (!line.empty() && blank(line.front())) line.remove_prefix(1);
  while (!line.empty() && blank(line.back())) line.remove_suffix(1);
  return line;
}

// The keys of one slot line after "N:", or the problem with them. column is where they begin.
std::string read_keys(std::string_view text, int column, KeyWords rule, ProgramKeys& keys) {
  const ParsedKeys parsed = parse_keys(text, rule);
  if (parsed.error) {
    const KeyTextError& e = *parsed.error;
    const std::string nearest = e.nearest.empty() ? "" : " (" + e.nearest + "?)";
    return e.message + " \"" + e.word + "\"" + nearest + " at column " +
           std::to_string(column - 1 + e.column);
  }
  if (parsed.keys.size() > ProgramMaxKeys)
    return "more than " + std::to_string(ProgramMaxKeys) + " keys";
  keys.clear();
  for (const WrittenKey& k : parsed.keys) keys.push_back(k.code);
  return {};
}

}  // namespace

std::string program_file_text(const ProgramSlotKeys& slots) {
  std::string text = ProgramFileFirstLine;
  text += '\n';
  for (int slot = 0; slot < ProgramSlots; ++slot) {
    ProgramKeys named;
    for (KeyCode k : slots[static_cast<std::size_t>(slot)])
      if (key_name(k)) named.push_back(k);
    if (named.empty()) continue;
    text += static_cast<char>('0' + slot);
    text += ": ";
    text += write_keys(named).value_or("");
    text += '\n';
  }
  return text;
}

ProgramFileReading read_program_file(std::string_view text) {
  ProgramFileReading reading;
  int damaged_lines = 0;
  const auto damage = [&](int line, std::string problem) {
    if (damaged_lines++ == 0) {
      reading.damaged = true;
      reading.damaged_line = line;
      reading.problem = std::move(problem);
    }
  };
  std::array<bool, ProgramSlots> given{};
  KeyWords rule = KeyWords::Checked;
  int number = 0;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    ++number;
    if (number == 1) {
      if (trimmed(line) == ProgramFileFirstLine) continue;
      // Written before numbers were words: its words keep the meaning they had.
      if (trimmed(line) == ProgramFileFirstLineOfTypedWords) {
        rule = KeyWords::Typed;
        continue;
      }
      // Another format or none: its lines may mean something else, so none is loaded.
      damage(1, "the first line is not \"" + std::string(ProgramFileFirstLine) + "\"");
      return reading;
    }
    const std::string_view words = trimmed(line);
    if (words.empty() || words.front() == '#') continue;
    if (words.size() < 2 || words[0] < '0' || words[0] > '9' || words[1] != ':') {
      damage(number, "not a line of the form \"N: keys\" with N from 0 to 9");
      continue;
    }
    const auto slot = static_cast<std::size_t>(words[0] - '0');
    if (given[slot]) {
      damage(number, "program " + std::string(1, words[0]) + " is given twice");
      continue;
    }
    const std::size_t keys_at = static_cast<std::size_t>(words.data() - line.data()) + 2;
    ProgramKeys keys;
    const std::string problem =
        read_keys(line.substr(keys_at), static_cast<int>(keys_at) + 1, rule, keys);
    if (!problem.empty()) {
      damage(number, problem);
      continue;
    }
    given[slot] = true;
    reading.slots[slot] = std::move(keys);
  }
  if (damaged_lines > 1)
    reading.problem += "; " + std::to_string(damaged_lines - 1) + " more line" +
                       (damaged_lines > 2 ? "s" : "") + " could not be read";
  return reading;
}

}  // namespace velmor

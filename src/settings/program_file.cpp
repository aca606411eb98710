// VELMOR.PRG as text: a first line naming the format, then one line of keys a slot.
#include "settings/program_file.h"

#include <vector>

#include "platform/key_names.h"

namespace velmor {

namespace {

// Turns the ten program slots into text and back. Writing puts out the first line and then one
// line for each slot with named keys; reading checks the first line, then takes each further line
// on its own, so a damaged one is noted and the rest still load. read_keys hands a problem back as
// text, empty on success, and read_program_file gathers the problems through damage.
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

// "N: KEYS" and its line end, or nothing when no key has a written name.
std::string slot_line(int slot, const ProgramKeys& keys) {
  ProgramKeys named;
  for (KeyCode k : keys)
    if (key_name(k)) named.push_back(k);
  if (named.empty()) return {};
  return std::string(1, static_cast<char>('0' + slot)) + ": " + write_keys(named).value_or("") +
         '\n';
}

// The slot a line (its end included) is the line of, or -1.
int slot_of_line(std::string_view line) {
  const std::string_view words = trimmed(line.substr(0, line.find_first_of("\r\n")));
  if (words.size() < 2 || words[0] < '0' || words[0] > '9' || words[1] != ':') return -1;
  return words[0] - '0';
}

}  // namespace

std::string program_file_text(const ProgramSlotKeys& slots) {
  std::string text = ProgramFileFirstLine;
  text += '\n';
  for (int slot = 0; slot < ProgramSlots; ++slot)
    text += slot_line(slot, slots[static_cast<std::size_t>(slot)]);
  return text;
}

std::optional<std::string> program_file_with_slot(std::string_view text, int slot,
                                                  const ProgramKeys& keys) {
  if (text.empty()) return std::string(ProgramFileFirstLine) + "\n" + slot_line(slot, keys);
  const std::string_view first = trimmed(text.substr(0, text.find_first_of("\r\n")));
  // A file of the older rule becomes one of this: its slot lines are written again in words
  // that keep their keys, every other line (comments, line ends) staying as it is.
  std::optional<ProgramFileReading> older;
  if (first == ProgramFileFirstLineOfTypedWords) {
    older = read_program_file(text);
    if (older->damaged) return std::nullopt;
  } else if (first != ProgramFileFirstLine) {
    return std::nullopt;
  }
  std::string out;
  bool placed = false;
  bool first_line = true;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view whole =
        text.substr(0, end == std::string_view::npos ? text.size() : end + 1);
    text.remove_prefix(whole.size());
    if (first_line) {
      first_line = false;
      if (older) {
        // The first line names this version, with the line end it had.
        const std::size_t line_end = whole.find_first_of("\r\n");
        out += ProgramFileFirstLine;
        out += line_end == std::string_view::npos ? std::string_view("\n") : whole.substr(line_end);
        continue;
      }
    } else if (slot_of_line(whole) == slot) {
      // The slot's first line takes the new keys; a second one of it (damage) goes too.
      if (!placed) out += slot_line(slot, keys);
      placed = true;
      continue;
    } else if (const int other = slot_of_line(whole); older && other >= 0) {
      out += slot_line(other, older->slots[static_cast<std::size_t>(other)]);
      continue;
    }
    out += whole;
    if (whole.back() != '\n') out += '\n';
  }
  if (!placed) out += slot_line(slot, keys);
  return out;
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

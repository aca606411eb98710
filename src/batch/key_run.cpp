// Key mode's run: every key through the same main loop as the screen, then the values as text.
#include "batch/key_run.h"

#include <cmath>
#include <memory>
#include <new>
#include <optional>

#include "engine/entry_line.h"
#include "engine/key_table.h"
#include "engine/main_loop.h"
#include "engine/pasted_text.h"
#include "engine/trail_recording.h"
#include "numtext/format_number.h"
#include "platform/command_line_text.h"
#include "platform/key_names.h"
#include "platform/printable_text.h"
#include "settings/program_file.h"
#include "settings/settings_file.h"
#include "state/calculator.h"
#include "state/error_codes.h"

namespace velmor {

namespace {

constexpr const char* OutOfMemorySaid = "velmor: out of memory; the keys could not all run\n";

std::string where(const KeySource& source, const KeyTextError& e) {
  std::string at = source.label.empty() ? "" : source.label + ", ";
  return at + "line " + std::to_string(e.line) + ", column " + std::to_string(e.column);
}

// A line of standard error for a word that names no key.
std::string problem_said(const KeySource& source, const KeyTextError& e) {
  const std::string nearest = e.nearest.empty() ? "" : " (" + e.nearest + "?)";
  return "velmor: " + where(source, e) + ": " + e.message + " \"" + printable_text(e.word) + "\"" +
         nearest;
}

// What of the lines before line ran.
std::string lines_before_ran(int line) {
  if (line <= 1) return "";
  if (line == 2) return "; the line before it ran";
  return "; the " + std::to_string(line - 1) + " lines before it ran";
}

// Thrown by the feed when a line cannot be read or names no key: the run ends there.
struct LinesUnreadable {
  std::string said;  // the line of standard error, without its end
};

// The keys of the sources in turn: those of the command line read already, standard input a
// line at a time, so that memory does not grow with the input.
class KeyFeed {
 public:
  KeyFeed(const std::vector<KeySource>& sources, std::vector<std::vector<KeyCode>> texts)
      : sources_(sources), texts_(std::move(texts)) {}

  bool next(std::vector<KeyCode>& keys) {
    while (source_ < sources_.size()) {
      const KeySource& source = sources_[source_];
      if (source.lines == nullptr) {
        keys = std::move(texts_[source_++]);
        if (!keys.empty()) return true;
        continue;
      }
      const std::string label = source.label.empty() ? "standard input" : source.label;
      switch (source.lines->next(line_)) {
        case KeyLines::Read::Line: {
          ++line_number_;
          const ParsedKeys parsed = parse_keys(line_);
          if (parsed.error) {
            KeyTextError e = *parsed.error;
            e.line = line_number_;
            throw LinesUnreadable{problem_said(source, e) + lines_before_ran(line_number_)};
          }
          for (const WrittenKey& k : parsed.keys) keys.push_back(k.code);
          if (!keys.empty()) return true;
          break;
        }
        case KeyLines::Read::End:
          ++source_;
          line_number_ = 0;
          break;
        case KeyLines::Read::TooLong:
          throw LinesUnreadable{"velmor: " + label + ", line " + std::to_string(line_number_ + 1) +
                                ": longer than " + std::to_string(KeyLineLimit) + " bytes" +
                                lines_before_ran(line_number_ + 1)};
        case KeyLines::Read::Failed:
          throw LinesUnreadable{"velmor: cannot read " + label + ": " + source.lines->failure() +
                                lines_before_ran(line_number_ + 1)};
      }
    }
    return false;
  }

 private:
  const std::vector<KeySource>& sources_;
  std::vector<std::vector<KeyCode>> texts_;
  std::size_t source_ = 0;
  std::string line_;
  int line_number_ = 0;
};

// Whether keys follow the Escape that ended the run; a line after it that cannot be read counts.
bool keys_after(BatchPlatform& platform) {
  try {
    return platform.keys_left();
  } catch (const LinesUnreadable&) {
    return true;
  }
}

// A line of standard error about the key the main loop read.
std::string said_of(const RunningKey& at, const std::string& message) {
  return "velmor: key " + std::to_string(at.index + 1) + " (" + key_name(at.key).value_or("?") +
         "): " + message + '\n';
}

// A value as the stack window shows it in the current format, but never cut, with a non-zero
// imaginary part after it. refused is set when an integer format cannot show a part.
std::string shown_value(const Calculator& calc, const Complex& v, bool& refused) {
  const Settings& s = calc.settings;
  bool too_long = false;
  std::string text = format_number(v.re, s.signif, s.number_format, &too_long);
  if (v.im != 0.0 || std::isnan(v.im))
    text += ' ' + format_number(v.im, s.signif, s.number_format, &too_long) + 'i';
  refused = refused || too_long;
  return text;
}

// A value as copying X gives it: the shortest text that reads back the same.
std::string copied_value(const Calculator& calc, const Complex& v) {
  const int format = calc.settings.number_format;
  std::string text = clipboard_text(v.re, format);
  if (v.im != 0.0 || std::isnan(v.im)) text += ' ' + clipboard_text(v.im, format) + 'i';
  return text;
}

// One stack, the oldest entry first and X last, as the stack window lists it.
void print_stack(const Calculator& calc, int stack, std::string& out) {
  for (int i = calc.stacks.top_of(stack); i >= 0; --i)
    out += copied_value(calc, calc.stacks.entry_of(stack, i)) + '\n';
}

bool is_set(const Complex& v) { return v.re != 0.0 || v.im != 0.0 || std::signbit(v.re); }

void print_all(const Calculator& calc, std::string& out) {
  static constexpr const char* StackNames[StackCount] = {"X", "Y", "Z", "W"};
  for (int s = 0; s < StackCount; ++s) {
    out += std::string("Stack ") + StackNames[s] + '\n';
    print_stack(calc, s, out);
  }
  for (int r = 0; r < RegisterCount; ++r) {
    const Complex& v = calc.registers[static_cast<std::size_t>(r)];
    if (!is_set(v)) continue;
    out += "Register " + std::string(1, static_cast<char>('0' + r / 10)) +
           static_cast<char>('0' + r % 10) + ": " + copied_value(calc, v) + '\n';
  }
  out += "Last x: " + copied_value(calc, calc.last_x) + '\n';
}

KeyRunResult run_keys_unguarded(const std::vector<KeySource>& sources, KeyOutput output,
                                const FileReader& read_file, bool print_trail) {
  KeyRunResult result;
  // Every key string of the command line is read whole before anything runs.
  std::vector<std::vector<KeyCode>> texts(sources.size());
  for (std::size_t n = 0; n < sources.size(); ++n) {
    if (sources[n].lines != nullptr) continue;
    const ParsedKeys parsed = parse_keys(sources[n].text);
    if (parsed.error) {
      result.status = 2;
      result.err = problem_said(sources[n], *parsed.error) + '\n';
      return result;
    }
    for (const WrittenKey& k : parsed.keys) texts[n].push_back(k.code);
  }
  KeyFeed feed(sources, std::move(texts));

  // A script starts from empty stacks and registers with the saved settings and programs: of
  // the files it reads those two alone, so it restores, sets aside and renames nothing.
  const FileReader settings_and_programs =
      [&read_file](const std::string& name, std::size_t max_bytes) -> std::optional<std::string> {
    if ((name != SettingsFileName && name != ProgramFileName) || !read_file) return std::nullopt;
    return read_file(name, max_bytes);
  };
  BatchPlatform platform({}, settings_and_programs,
                         [&feed](std::vector<KeyCode>& keys) { return feed.next(keys); });
  const std::unique_ptr<Calculator> calc = start_calculator(platform);
  // A damaged line of the programs file loads nothing; the file stays as it is.
  for (const FileAtStart& damaged : calc->damaged_files)
    result.err += "velmor: " + printable_text(damaged.said) + '\n';
  const auto say = [&](const RunningKey& at, const std::string& message) {
    result.err += said_of(at, message);
    result.status = 1;
  };

  // The same main loop as the screen's, until Escape or the last key; a window waiting past
  // the last key ends it too, the window left open.
  bool in_window = false;
  bool escaped = false;
  try {
    escaped = run_main_loop(*calc);
  } catch (const KeysRunOut&) {
    in_window = true;
  } catch (const LinesUnreadable& unreadable) {
    // Nothing is printed, as for a key string that names no key; what ran is said.
    KeyRunResult none;
    none.status = 2;
    none.err = result.err;
    for (const KeyMessage& message : platform.messages())
      none.err += said_of(message.at, locale_text(message.text));
    none.err += unreadable.said + '\n';
    return none;
  } catch (const FullScreenRefused& refused) {
    // Nothing is printed: what ran before it would be only part of what the keys ask. What
    // start-up found damaged is still said.
    KeyRunResult none;
    none.status = 2;
    const KeyRow* row = find_key(refused.key);
    const std::string what = row != nullptr && !row->full_screen.empty()
                                 ? std::string(row->full_screen)
                                 : key_name(refused.key).value_or("a key");
    none.err =
        result.err + said_of(refused.at, what + " needs the full screen; it cannot run with -k");
    return none;
  }
  for (const KeyMessage& message : platform.messages()) say(message.at, locale_text(message.text));
  // Esc ends the run, typed or played by a program.
  if (escaped && keys_after(platform))
    say(platform.running_key(), "Esc ends the run; the keys after it did not run");
  // A number still being typed is X, as the screen shows it.
  if (!in_window) commit_typed_number(*calc);

  for (const std::string& line : platform.open_menu()) result.out += locale_text(line) + '\n';
  switch (output) {
    case KeyOutput::X: {
      bool refused = false;
      result.out += shown_value(*calc, calc->stacks.entry(0), refused) + '\n';
      if (refused) {
        result.err += std::string("velmor: X: ") + error_message(IntegerTooLong) + '\n';
        result.status = 1;
      }
      break;
    }
    case KeyOutput::Stack:
      print_stack(*calc, calc->stacks.current(), result.out);
      break;
    case KeyOutput::All:
      print_all(*calc, result.out);
      break;
  }
  if (print_trail) {
    result.out += "Trail\n";
    for (const std::string& line : trail_lines(*calc)) result.out += locale_text(line) + '\n';
  }
  return result;
}

}  // namespace

KeyRunResult run_keys(const std::vector<KeySource>& sources, KeyOutput output,
                      const FileReader& read_file, bool print_trail) {
  try {
    return run_keys_unguarded(sources, output, read_file, print_trail);
  } catch (const std::bad_alloc&) {
    KeyRunResult none;
    none.status = 2;
    none.err = OutOfMemorySaid;
    return none;
  }
}

}  // namespace velmor

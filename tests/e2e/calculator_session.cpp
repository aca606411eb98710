// The calculator fixture: where the binary is, how it is started and stopped.
#include "e2e/calculator_session.h"

#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>

namespace velmor {

// Gives the end-to-end tests their expected texts, shell runs, checks and the way to start the
// calculator. A test takes options, may pass them through run_unprivileged, and launches;
// launch_with keeps the session in term, which the fixture's waiting and quitting methods use, so
// a launch must come first. The checks return an AssertionResult that carries the screen or the
// values seen, so a failure explains itself. clipboard_writes and modes_off_at_end work on
// captured output instead of the screen.
std::string repeated(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

// Pads by glyphs and not bytes, since a glyph may take several bytes: "5.0000" gets 10 shades. A
// text of 16 glyphs or more gets none, as repeated does nothing for a count below 1.
std::string stack_field(const std::string& text) {
  return text + repeated(Shade, 16 - glyph_count(text));
}

// In the form settings_lines returns, without line endings, so the two can be compared directly.
// The back_char value is one raw byte, not UTF-8.
std::vector<std::string> default_settings_lines() {
  return {"stack_max 22",
          "number_format 1",
          "signif 4",
          "plussign 0",
          "main_attrib 15",
          "shift_attrib 14",
          "alt_attrib 7",
          "stack_max_attrib 15",
          "menu_attrib 31",
          "back_attrib 15",
          std::string("back_char ") + '\xB1',
          "want_clock 1",
          "deg_mode 0"};
}

std::vector<std::string> settings_lines(const std::string& contents) {
  std::vector<std::string> lines;
  std::istringstream in(contents);
  std::string line;
  while (std::getline(in, line)) {
    // Takes files with either line ending: "a\r\nb\n" gives "a" and "b". Empty lines are kept, but
    // a final newline adds none.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

std::vector<std::string> settings_keys(const std::vector<std::string>& lines) {
  std::vector<std::string> keys;
  // A line without a blank is its own key, because find then gives npos and substr takes
  // everything.
  for (const auto& line : lines) keys.push_back(line.substr(0, line.find(' ')));
  return keys;
}

ShellRun run_in(const std::string& folder, const std::string& line) {
  ShellRun result;
  // The folder stands in single quotes, so its name may hold blanks but no single quote. The line
  // is left unquoted for the shell to interpret.
  const std::string command = "cd '" + folder + "' && " + line;
  // Only standard output is captured; a line that needs its error output must redirect it.
  std::FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return result;
  char buffer[4096];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) result.out.append(buffer, n);
  const int status = pclose(pipe);
  // -1 when the shell itself did not exit normally or pclose failed.
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

// For SIGTERM, number 15, that is signal 15 or exit code 143.
testing::AssertionResult ended_by_signal(const ExitStatus& status, int sig) {
  // Killed by the signal itself, or an exit with 128 + its number after the restore.
  if ((!status.exited && status.signal == sig) || (status.exited && status.code == 128 + sig))
    return testing::AssertionSuccess();
  return testing::AssertionFailure()
         << "exited " << status.exited << " code " << status.code << " signal " << status.signal;
}

testing::AssertionResult terminal_restored(TerminalSession& term) {
  // The session may still be taking in the last output, so this waits instead of looking once.
  if (!term.wait_until([&] { return !term.alt_screen() && term.cursor_visible(); }))
    return testing::AssertionFailure() << "the alternate screen or the hidden cursor stayed:\n"
                                       << term.dump_screen();
  const termios after = term.current_termios();
  // Checked apart from the comparison below, so it fails even if the session had begun without
  // echo or canonical mode.
  if ((after.c_lflag & (ECHO | ICANON)) != (ECHO | ICANON))
    return testing::AssertionFailure() << "echo or canonical mode not restored";
  const std::string difference = termios_difference(term.initial_termios(), after);
  if (!difference.empty())
    return testing::AssertionFailure() << "line settings differ: " << difference;
  return testing::AssertionSuccess();
}

testing::AssertionResult modes_off_at_end(const std::string& output) {
  const struct {
    const char* on;
    const char* off;
  } modes[] = {{"\x1b[?1000h", "\x1b[?1000l"},
               {"\x1b[?1006h", "\x1b[?1006l"},
               {"\x1b[?2004h", "\x1b[?2004l"},
               {"\x1b[?1036;1039h", "\x1b[?1036;1039r"}};
  for (const auto& m : modes) {
    // The last switch of each kind decides: on, off, on counts as left on. A mode that was never
    // switched on passes.
    const auto on = output.rfind(m.on);
    if (on == std::string::npos) continue;
    const auto off = output.rfind(m.off);
    if (off == std::string::npos || off < on)
      return testing::AssertionFailure() << "left on: " << (m.on + 1);
  }
  return testing::AssertionSuccess();
}

testing::AssertionResult shows_attribute(const TerminalSession& term, int row, int col,
                                         int attribute) {
  // The PC colour order (blue before red) as the terminal palette numbers it.
  const auto palette_index = [](int pc_colour) {
    // PC blue is 1 and palette blue is 4; bit 3, the bright one, is carried over. Attribute 31 is
    // 0x1F: foreground 15 stays 15, and background 1 becomes 4.
    static const int order[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    return order[pc_colour & 7] + (pc_colour & 8);
  };
  const CellInfo cell = term.cell(row, col);
  const CellColour fg = term.palette_colour(palette_index(attribute & 15));
  const CellColour bg = term.palette_colour(palette_index((attribute >> 4) & 15));
  const auto same = [](const CellColour& a, const CellColour& b) {
    // A cell in the default colour fails even when its RGB values agree, since the attribute was
    // then not set.
    return !a.is_default && a.red == b.red && a.green == b.green && a.blue == b.blue;
  };
  if (same(cell.fg, fg) && same(cell.bg, bg)) return testing::AssertionSuccess();
  const auto rgb = [](const CellColour& c) {
    return std::string(c.is_default ? "default " : "") + "rgb(" + std::to_string(c.red) + "," +
           std::to_string(c.green) + "," + std::to_string(c.blue) + ")";
  };
  return testing::AssertionFailure()
         << "(" << row << ", " << col << ") '" << cell.glyph << "' has fg " << rgb(cell.fg)
         << " bg " << rgb(cell.bg) << ", expected attribute " << attribute;
}

namespace {

// Whether a user of none of the path's owners and groups can reach it: every folder on the
// way searchable by others, and the path itself with the given bits for others.
bool others_reach(const std::string& path, mode_t bits) {
  const std::filesystem::path whole = std::filesystem::absolute(path);
  std::filesystem::path at;
  for (const auto& part : whole) {
    at /= part;
    struct stat st {};
    if (::stat(at.c_str(), &st) != 0) return false;
    // For a file wanted with read and execute, each folder above it needs just the search bit.
    const mode_t needed = at == whole ? bits : S_IXOTH;
    if ((st.st_mode & needed) != needed) return false;
  }
  return true;
}

// A copy of the program in a folder of its own that everyone can reach, made once and
// removed when the tests end; empty when none could be made.
class ProgramForOthers {
 public:
  ProgramForOthers() {
    std::string pattern = (std::filesystem::temp_directory_path() / "velmor-bin-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) return;
    // Kept as soon as the folder exists, so the destructor removes it even when a later step
    // fails.
    folder_ = pattern;
    const std::string copy = folder_ + "/velmor";
    std::error_code failed;
    std::filesystem::copy_file(VELMOR_BINARY, copy, failed);
    // mkdtemp makes a folder for its owner alone, so it is opened up here. The whole path is then
    // checked, as a folder above it may still be closed.
    if (failed || ::chmod(folder_.c_str(), 0755) != 0 || ::chmod(copy.c_str(), 0755) != 0 ||
        !others_reach(copy, S_IROTH | S_IXOTH))
      return;
    // Set last: a path that is not empty means that every step worked.
    path_ = copy;
  }
  ~ProgramForOthers() {
    std::error_code ignored;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
  }
  const std::string& path() const { return path_; }

 private:
  std::string folder_;
  std::string path_;
};

}  // namespace

// Returns an empty text when the options can be used, unchanged if the tests do not run as root,
// and otherwise the reason they cannot. The options are altered only after the checks that could
// fail, so a failure leaves them as they were.
std::string run_unprivileged(TerminalOptions& options) {
  if (::geteuid() != 0) return {};
  const passwd* nobody = ::getpwnam("nobody");
  if (nobody == nullptr) return "there is no user nobody to run the program as";
  if (!others_reach(options.working_dir, S_IRWXO & ~S_IWOTH))
    return "the user nobody cannot reach the folder " + options.working_dir;
  if (!options.argv.empty() && !others_reach(options.argv[0], S_IROTH | S_IXOTH)) {
    // Made on first need and shared by later calls; a failed attempt is not repeated. It copies
    // VELMOR_BINARY, so argv[0] is expected to name that program.
    static const ProgramForOthers program;
    if (program.path().empty())
      return "the user nobody cannot reach " + options.argv[0] +
             ", and no folder it can reach could be made for a copy";
    options.argv[0] = program.path();
  }
  options.run_as_uid = nobody->pw_uid;
  options.run_as_gid = nobody->pw_gid;
  return {};
}

TerminalOptions CalculatorTest::options(int rows, int cols) const {
  TerminalOptions o;
  o.argv = {VELMOR_BINARY};
  o.working_dir = folder.path();
  o.rows = rows;
  o.cols = cols;
  return o;
}

TerminalSession& CalculatorTest::launch(int rows, int cols, const std::string* settings) {
  // Written before the start. Without settings the folder stays as it is, so a second launch finds
  // what the first run left.
  if (settings) folder.write("VELMOR.INI", *settings);
  return launch_with(options(rows, cols));
}

TerminalSession& CalculatorTest::launch_with(const TerminalOptions& o) {
  // Replaces any earlier session, so references from a former launch are no longer valid.
  term = std::make_unique<TerminalSession>(o);
  // Records a failure but does not stop the test; the caller still gets the session.
  if (!term->started()) ADD_FAILURE() << "the calculator did not start: " << term->start_error();
  return *term;
}

testing::AssertionResult CalculatorTest::wait_for_main_screen() {
  return term->wait_for_text(0, 25, "Velmor 1.0");
}

testing::AssertionResult quit_with_escape(TerminalSession& term) {
  // Escape closes an open window first, so the calculator should be at its main screen here.
  term.type(keys::Escape);
  const auto status = term.wait_for_exit();
  if (!status)
    return testing::AssertionFailure() << "still running after Escape:\n" << term.dump_screen();
  if (!status->exited || status->code != 0) {
    return testing::AssertionFailure() << "ended with " << (status->exited ? "status " : "signal ")
                                       << (status->exited ? status->code : status->signal) << "\n"
                                       << term.dump_screen();
  }
  return testing::AssertionSuccess();
}

testing::AssertionResult CalculatorTest::quit() { return quit_with_escape(*term); }

// The text begins and ends with a newline. The choices stand in the order Down walks through them.
const std::string FormatMenuBlock = R"(
┌────Number format────────────┐|
│Fixed point                  │|
│Fixed precision              │|
│Scientific notation          │|
│Engineering notation         │|
│Hexadecimal                  │|
│Octal                        │|
│Binary                       │|
└─────────────────────────────┘|
)";

testing::AssertionResult CalculatorTest::stack_line_shows(int position, const std::string& text) {
  // Position 0 is row 23 and higher positions lie above it. The padding makes leftovers of a
  // longer number fail the match.
  return term->wait_for_text(23 - position, 63, stack_field(text));
}

std::string installed_xterm_description() {
  // Gives an empty string when the file is not there.
  std::ifstream in("/lib/terminfo/x/xterm-256color", std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

namespace {

std::optional<std::string> base64_decode(const std::string& text) {
  static const std::string alphabet =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  unsigned buffer = 0;
  int bits = 0;
  std::size_t i = 0;
  for (; i < text.size() && text[i] != '='; ++i) {
    const auto value = alphabet.find(text[i]);
    if (value == std::string::npos) return std::nullopt;
    buffer = (buffer << 6) | static_cast<unsigned>(value);
    bits += 6;
    // Six bits come in per letter and a byte leaves once eight are there. "TQ==" brings 12 bits,
    // gives "M" and drops the last four.
    if (bits >= 8) {
      bits -= 8;
      out.push_back(static_cast<char>((buffer >> bits) & 0xFF));
    }
  }
  for (; i < text.size(); ++i)
    if (text[i] != '=') return std::nullopt;
  if (text.size() % 4 != 0) return std::nullopt;
  return out;
}

}  // namespace

std::vector<std::string> clipboard_writes(const std::string& output) {
  std::vector<std::string> texts;
  const std::string start = "\x1b]52;c;";
  // Finds each OSC 52 sequence for the clipboard, ended by BEL or by ESC and a backslash.
  for (auto at = output.find(start); at != std::string::npos; at = output.find(start, at + 1)) {
    const auto payload = at + start.size();
    const auto end = output.find_first_of("\x07\x1b", payload);
    if (end == std::string::npos) break;  // not finished yet
    // Another escape cut the sequence short, or its backslash has not arrived yet; it is not
    // counted.
    if (output[end] == '\x1b' && output.compare(end, 2, "\x1b\\") != 0) continue;
    const std::string encoded = output.substr(payload, end - payload);
    // A payload that cannot be decoded keeps its place in the list, so the number of writes stays
    // right.
    texts.push_back(base64_decode(encoded).value_or("<not base64: " + encoded + ">"));
  }
  return texts;
}

}  // namespace velmor

// velmor -k: key strings from the command line or standard input, the run's text printed.
#include "app/key_mode.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string_view>

#include "files/file_io.h"

namespace velmor {

namespace {

// Standard input a line at a time, as the run needs it; a line is never held past the limit.
class StandardInputLines final : public KeyLines {
 public:
  Read next(std::string& line) override {
    line.clear();
    if (over_) return Read::End;
    for (;;) {
      errno = 0;
      const int c = std::getc(stdin);
      if (c == EOF) {
        if (std::ferror(stdin)) {
          failure_ = std::strerror(errno != 0 ? errno : EIO);
          over_ = true;
          return Read::Failed;
        }
        over_ = true;
        // A last line without its end is a line too.
        return line.empty() ? Read::End : Read::Line;
      }
      if (c == '\n') return Read::Line;
      if (line.size() >= KeyLineLimit) {
        over_ = true;
        return Read::TooLong;
      }
      line.push_back(static_cast<char>(c));
    }
  }
  std::string failure() const override { return failure_; }

 private:
  bool over_ = false;
  std::string failure_;
};

bool write_all(std::FILE* to, const std::string& text) {
  return std::fwrite(text.data(), 1, text.size(), to) == text.size();
}

}  // namespace

bool take_key_option(int argc, char** argv, int& i, KeyModeOptions& options, std::string& error) {
  const std::string_view word = argv[i];
  if (word == "--trail") {
    options.trail = true;
    options.output_asked = true;
    return true;
  }
  if (word == "--stack" || word == "--all") {
    // --all holds the stack too, so it wins whichever comes first.
    if (word == "--all" || options.output != KeyOutput::All)
      options.output = word == "--all" ? KeyOutput::All : KeyOutput::Stack;
    options.output_asked = true;
    return true;
  }
  if (word.substr(0, 7) == "--keys=") {
    options.keys.emplace_back(word.substr(7));
    return true;
  }
  if (word != "-k" && word != "--keys") return false;
  if (i + 1 >= argc) {
    error = std::string(word) + " needs the keys to run (or - for standard input)";
    return true;
  }
  options.keys.emplace_back(argv[++i]);
  return true;
}

int run_key_mode(const KeyModeOptions& options, bool output_closed) {
  if (options.keys.empty()) {
    std::fprintf(stderr, "velmor: --stack, --all and --trail go with -k KEYS\n");
    return 2;
  }
  std::vector<KeySource> sources;
  // Standard input is read once; a second -k - finds it at its end.
  StandardInputLines standard_input;
  for (std::size_t n = 0; n < options.keys.size(); ++n) {
    KeySource source;
    if (options.keys[n] == "-") {
      source.label = "standard input";
      source.lines = &standard_input;
    } else {
      if (options.keys.size() > 1) source.label = "-k " + std::to_string(n + 1);
      source.text = options.keys[n];
    }
    sources.push_back(std::move(source));
  }

  KeyRunResult result;
  try {
    result = run_keys(
        sources, options.output,
        [](const std::string& name, std::size_t max_bytes) {
          return read_regular_file(name, max_bytes);
        },
        options.trail);
  } catch (const std::bad_alloc&) {
    // Said without taking more memory.
    std::fputs("velmor: out of memory; the keys could not all run\n", stderr);
    return 2;
  }
  write_all(stderr, result.err);
  errno = 0;
  if (!write_all(stdout, result.out) || std::fflush(stdout) != 0 || std::ferror(stdout) ||
      (output_closed && !result.out.empty())) {
    const int error = output_closed ? EBADF : errno != 0 ? errno : EIO;
    std::fprintf(stderr, "velmor: cannot write to standard output: %s\n", std::strerror(error));
    return result.status == 2 ? 2 : 1;
  }
  return result.status;
}

}  // namespace velmor

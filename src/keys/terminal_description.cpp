// The compiled terminal description curses will load for TERM, found and checked before it does.
#include "keys/terminal_description.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "platform/printable_text.h"

#ifndef VELMOR_TERMINFO_DIRS
// A build may define its own colon-separated list; this one stands in only when none is given.
#define VELMOR_TERMINFO_DIRS "/etc/terminfo:/lib/terminfo:/usr/share/terminfo"
#endif

namespace velmor {

namespace {

// Octal values as word() assembles them: 0432 is 0x011A, so the file starts with the bytes 1A 01;
// 01036 is 0x021E, bytes 1E 02.
constexpr unsigned LegacyMagic = 0432;
constexpr unsigned WideNumberMagic = 01036;  // numbers of 32 bits instead of 16
constexpr std::size_t HeaderBytes = 12;
constexpr std::size_t ExtendedHeaderBytes = 10;
// Curses reads no more of a description than this.
constexpr std::size_t MaxDescriptionBytes = 32768;
// Offsets that stand for a capability without a string. The offset loops skip these two; any other
// negative offset counts as damage.
constexpr int Absent = -1;
constexpr int Cancelled = -2;

// Empty entries are kept, because description_files gives them a meaning: "/a::/b" yields "/a", ""
// and "/b", and an empty list yields one empty entry.
std::vector<std::string> split_folders(std::string_view list) {
  std::vector<std::string> folders;
  std::size_t start = 0;
  for (;;) {
    const std::size_t colon = list.find(':', start);
    folders.emplace_back(list.substr(start, colon - start));
    if (colon == std::string_view::npos) return folders;
    start = colon + 1;
  }
}

// Keeps an unset variable (nullopt) apart from one set to nothing, which matters for
// TERMINFO_DIRS: set but empty, it still counts as one empty entry.
std::optional<std::string> environment(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

// The bytes of a description, read as curses reads them: little-endian 16-bit fields.
class DescriptionBytes {
 public:
  explicit DescriptionBytes(std::string_view bytes) : bytes_(bytes) {}
  std::size_t size() const { return bytes_.size(); }
  // Checks no bounds: the caller must know that at + 1 is inside the bytes. The casts through
  // unsigned char keep a byte such as 0xFF from spreading its sign over the high bits.
  unsigned word(std::size_t at) const {
    return static_cast<unsigned char>(bytes_[at]) |
           static_cast<unsigned>(static_cast<unsigned char>(bytes_[at + 1])) << 8;
  }
  // Two's complement by hand: 0xFFFF gives -1 (Absent), 0xFFFE gives -2 (Cancelled), 0x7FFF stays
  // 32767.
  int signed_word(std::size_t at) const {
    const unsigned w = word(at);
    return w >= 0x8000 ? static_cast<int>(w) - 0x10000 : static_cast<int>(w);
  }
  // The length of the string at the offset of a table, up to its NUL; nullopt when the
  // offset is outside the table or the string runs past its end.
  std::optional<std::size_t> string_in(std::size_t table, std::size_t table_size,
                                       int offset) const {
    if (offset < 0 || static_cast<std::size_t>(offset) >= table_size) return std::nullopt;
    // The view is cut to the table, so a NUL just behind the table cannot end a string that began
    // in it. The table's start must already be known to lie within the bytes, since substr throws
    // beyond them.
    const std::string_view inside = bytes_.substr(table, table_size);
    const std::size_t end = inside.find('\0', static_cast<std::size_t>(offset));
    if (end == std::string_view::npos) return std::nullopt;
    return end - static_cast<std::size_t>(offset);
  }
  bool has_nul(std::size_t at, std::size_t count) const {
    return bytes_.substr(at, count).find('\0') != std::string_view::npos;
  }

 private:
  std::string_view bytes_;
};

// Numbers and offsets start on even file positions: 13 becomes 14, 14 stays.
std::size_t even(std::size_t at) { return at + (at & 1); }

// The extended part: its own header, tables and string table holding the values and then the
// names of the capabilities curses adds to the standard ones.
std::string extended_part_damage(const DescriptionBytes& b, std::size_t at,
                                 std::size_t number_bytes) {
  // The subtraction is unsigned, so at must not exceed the size; description_damage returns or
  // pads in a way that ensures it.
  if (b.size() - at < ExtendedHeaderBytes) return "its extended part's header is cut short";
  const int flags = b.signed_word(at);
  const int numbers = b.signed_word(at + 2);
  const int strings = b.signed_word(at + 4);
  const int items = b.signed_word(at + 6);
  const int table_size = b.signed_word(at + 8);
  if (flags < 0 || numbers < 0 || strings < 0 || items < 0 || table_size < 0)
    return "its extended part has a negative size";
  // Flags take one byte each, then a padding byte if needed. Each count is at most 32767, so none
  // of these sums can overflow.
  at = even(at + ExtendedHeaderBytes + static_cast<std::size_t>(flags));
  at += static_cast<std::size_t>(numbers) * number_bytes;
  const std::size_t values = at;
  at += static_cast<std::size_t>(strings) * 2;
  const std::size_t names = at;
  // Every extended capability has a name, including a string that is absent or cancelled and so
  // has no value.
  const int name_count = flags + numbers + strings;
  at += static_cast<std::size_t>(name_count) * 2;
  const std::size_t table = at;
  at += static_cast<std::size_t>(table_size);
  // This has to come before the loops, because signed_word reads the offset tables unchecked.
  if (at > b.size()) return "its extended part reaches past the end of the file";
  const auto size = static_cast<std::size_t>(table_size);
  // The names follow the last value in the table.
  std::size_t names_start = 0;
  int valued = 0;
  for (int i = 0; i < strings; ++i) {
    const int offset = b.signed_word(values + 2 * static_cast<std::size_t>(i));
    if (offset == Absent || offset == Cancelled) continue;
    const auto length = b.string_in(table, size, offset);
    if (!length) return "an extended string lies outside its table";
    // Taking the furthest end lets values share bytes or stand in any order. Values at 0 with
    // length 3 and at 4 with length 2 end at 4 and 7, so the names start at 7.
    names_start = std::max(names_start, static_cast<std::size_t>(offset) + *length + 1);
    ++valued;
  }
  for (int i = 0; i < name_count; ++i) {
    const int offset = b.signed_word(names + 2 * static_cast<std::size_t>(i));
    // Name offsets count from names_start, not from the table's start, and no negative one is
    // allowed here.
    if (offset < 0 || names_start + static_cast<std::size_t>(offset) >= size ||
        !b.string_in(table, size, static_cast<int>(names_start) + offset))
      return "an extended name lies outside its table";
  }
  // The header's item count covers values present plus names: one flag and two strings, one of
  // them cancelled, make 1 + 3 = 4.
  if (items != valued + name_count) return "its extended part's counts disagree";
  return {};
}

// The size test comes first so that an empty or one-byte file is answered without reading past it.
bool has_magic(const DescriptionBytes& b) {
  return b.size() >= 2 && (b.word(0) == LegacyMagic || b.word(0) == WideNumberMagic);
}

}  // namespace

DescriptionPlaces DescriptionPlaces::of_environment() {
  DescriptionPlaces places;
  places.terminfo = environment("TERMINFO");
  places.home = environment("HOME");
  places.terminfo_dirs = environment("TERMINFO_DIRS");
  places.built_in = split_folders(VELMOR_TERMINFO_DIRS);
  return places;
}

std::vector<std::string> description_files(std::string_view name, const DescriptionPlaces& places) {
  std::vector<std::string> files;
  // Curses looks up no name that could leave the folder.
  if (name.empty() || name == "." || name == ".." || name.find('/') != std::string_view::npos)
    return files;
  std::vector<std::string> folders;
  // An empty TERMINFO or HOME is treated as unset; otherwise an empty HOME would give "/.terminfo"
  // at the root.
  if (places.terminfo && !places.terminfo->empty()) folders.push_back(*places.terminfo);
  if (places.home && !places.home->empty()) folders.push_back(*places.home + "/.terminfo");
  if (places.terminfo_dirs) {
    for (const std::string& folder : split_folders(*places.terminfo_dirs)) {
      if (folder.empty())
        folders.insert(folders.end(), places.built_in.begin(), places.built_in.end());
      else
        folders.push_back(folder);
    }
  }
  // Added even if an empty TERMINFO_DIRS entry already put them in, so a folder can be listed
  // twice and its file tried again.
  folders.insert(folders.end(), places.built_in.begin(), places.built_in.end());
  char hex[3];
  // The cast keeps a byte above 0x7F to two digits, which with the NUL is all that hex holds.
  std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned char>(name[0]));
  for (const std::string& folder : folders) {
    for (const std::string& letter : {std::string(1, name[0]), std::string(hex)}) {
      std::string path = folder + "/" + letter + "/" + std::string(name);
      struct stat st {};
      // stat succeeds for directories and FIFOs too; the kind is tested only once the file is
      // opened.
      if (stat(path.c_str(), &st) == 0) files.push_back(std::move(path));
    }
  }
  return files;
}

std::string description_damage(std::string_view bytes) {
  const DescriptionBytes b(bytes);
  if (b.size() < HeaderBytes) return "its header is cut short";
  if (!has_magic(b)) return "it is no compiled terminal description";
  // The magic sets the width of numbers in both the standard and the extended part.
  const std::size_t number_bytes = b.word(0) == WideNumberMagic ? 4 : 2;
  const int names = b.signed_word(2);
  const int flags = b.signed_word(4);
  const int numbers = b.signed_word(6);
  const int strings = b.signed_word(8);
  const int table_size = b.signed_word(10);
  // The names need at least one byte for their NUL, while any other section may be empty.
  if (names <= 0 || flags < 0 || numbers < 0 || strings < 0 || table_size < 0)
    return "its header gives a negative size";
  std::size_t at = HeaderBytes + static_cast<std::size_t>(names);
  if (at > b.size()) return "its sizes reach past the end of the file";
  if (!b.has_nul(HeaderBytes, static_cast<std::size_t>(names))) return "its names have no end";
  at = even(at + static_cast<std::size_t>(flags));
  at += static_cast<std::size_t>(numbers) * number_bytes;
  const std::size_t offsets = at;
  at += static_cast<std::size_t>(strings) * 2;
  const std::size_t table = at;
  at += static_cast<std::size_t>(table_size);
  if (at > b.size()) return "its sizes reach past the end of the file";
  for (int i = 0; i < strings; ++i) {
    const int offset = b.signed_word(offsets + 2 * static_cast<std::size_t>(i));
    if (offset == Absent || offset == Cancelled) continue;
    if (!b.string_in(table, static_cast<std::size_t>(table_size), offset))
      return "a string lies outside the string table";
  }
  // The padding byte exists only if something follows, so a file may end at an odd position. If
  // the padding is the last byte, there is no extended part either.
  if (at < b.size()) at = even(at);
  if (at == b.size()) return {};
  return extended_part_damage(b, at, number_bytes);
}

std::string damaged_terminal_description(std::string_view name, const DescriptionPlaces& places) {
  for (const std::string& path : description_files(name, places)) {
    const std::string said = "the description of the terminal type '" +
                             printable_text(std::string(name)) + "' in " + printable_text(path);
    // Non-blocking: a FIFO in its place must not hold the start up.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) continue;  // curses passes over a file it cannot open, and so does this
    struct stat st {};
    // Tests the opened descriptor rather than the path, so the answer is about the very file that
    // is read.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
      close(fd);
      return said + " is not a regular file";
    }
    // A longer file is cut here and judged by its first 32768 bytes alone.
    std::string bytes(MaxDescriptionBytes, '\0');
    std::size_t got = 0;
    while (got < bytes.size()) {
      const ssize_t n = read(fd, bytes.data() + got, bytes.size() - got);
      if (n < 0 && errno == EINTR) continue;
      // End of file and a read error both stop the loop, and whatever arrived so far is judged.
      if (n <= 0) break;
      got += static_cast<std::size_t>(n);
    }
    close(fd);
    bytes.resize(got);
    // A file of another kind is passed over by curses too, which then looks further.
    if (!has_magic(DescriptionBytes(bytes))) continue;
    if (std::string damage = description_damage(bytes); !damage.empty())
      return said + " is damaged: " + damage;
    // The first file with a known magic settles the answer; later folders are not looked at.
    return {};
  }
  return {};
}

}  // namespace velmor

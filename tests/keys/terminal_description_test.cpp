// The compiled description curses will load: found where curses looks, and each way a file can
// be damaged named, on real descriptions' bytes; every installed description is sound.
#include "keys/terminal_description.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace velmor {
namespace {

namespace fs = std::filesystem;

// Order matters to installed(), which takes the first match; the check of installed descriptions
// walks these same folders.
const std::vector<std::string> DebianFolders{"/etc/terminfo", "/lib/terminfo",
                                             "/usr/share/terminfo"};

// A file that can't be opened comes back as an empty string. Reading through stream buffer
// iterators keeps whitespace and zero bytes, which a compiled description is full of.
std::string contents_of(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// An installed description's bytes (ncurses-base is part of every Debian system).
std::string installed(const std::string& name) {
  DescriptionPlaces places;
  places.built_in = DebianFolders;
  // An empty result means that no folder holds the name; callers assert on it before cutting or
  // patching the bytes.
  const std::vector<std::string> files = description_files(name, places);
  return files.empty() ? std::string() : contents_of(files.front());
}

// Low byte first. The casts to unsigned char keep a byte such as 0xFE from being sign-extended
// into the high bits: the bytes 1E 02 give 0x021E, which is 01036 in octal.
unsigned word(const std::string& b, std::size_t at) {
  return static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8;
}
void set_word(std::string& b, std::size_t at, std::size_t value) {
  b[at] = static_cast<char>(value & 0xFF);
  b[at + 1] = static_cast<char>(value >> 8);
}
// Rounds up to the next even position, as numbers start on one: 25 becomes 26, and 26 stays.
std::size_t even(std::size_t at) { return at + (at & 1); }

// Where the parts of a sound description begin, to damage them one at a time.
struct Parts {
  // Byte positions from the start of the file, except table_size, which is a length.
  std::size_t offsets, table, table_size, extended;
  std::size_t ext_values, ext_names, ext_table;
};

// Trusts the counts it reads, so it must be given the bytes before they are damaged.
Parts parts_of(const std::string& b) {
  Parts p{};
  const std::size_t number_bytes = word(b, 0) == 01036 ? 4 : 2;
  // With 10 bytes of names, 3 booleans and 4 numbers, the numbers start at even(25) = 26, and the
  // offsets at 34 for 2-byte numbers or 42 for 4-byte ones.
  p.offsets = even(12 + word(b, 2) + word(b, 4)) + word(b, 6) * number_bytes;
  p.table = p.offsets + 2 * word(b, 8);
  p.table_size = word(b, 10);
  p.extended = even(p.table + p.table_size);
  const std::size_t e = p.extended;
  // The extended part repeats the layout behind a header of 10 bytes: booleans, padding to an even
  // position, numbers, then string offsets.
  p.ext_values = even(e + 10 + word(b, e)) + word(b, e + 2) * number_bytes;
  p.ext_names = p.ext_values + 2 * word(b, e + 4);
  // Booleans, numbers and strings each have a name offset of 2 bytes, so counts of 1, 2 and 3 take
  // 12 bytes.
  p.ext_table = p.ext_names + 2 * (word(b, e) + word(b, e + 2) + word(b, e + 4));
  return p;
}

// Gives the position of the entry, not the offset stored in it, so that the caller can overwrite
// it. The values 0xFFFE and 0xFFFF mark strings that are not there and are skipped. 0 means none
// was found; no entry can be there, since the header is.
std::size_t first_present_offset(const std::string& b, std::size_t at, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i)
    if (word(b, at + 2 * i) < 0xFFFE) return at + 2 * i;
  return 0;
}

// One way to spoil a sound description: apply edits the bytes in place, using positions taken
// before the edit, and said is the exact message expected.
struct Damage {
  const char* what;
  std::function<void(std::string&, const Parts&)> apply;
  const char* said;
};

const std::vector<Damage> DamagedShapes{
    {"empty file", [](std::string& b, const Parts&) { b.clear(); }, "its header is cut short"},
    {"header cut", [](std::string& b, const Parts&) { b.resize(11); }, "its header is cut short"},
    {"names past the end", [](std::string& b, const Parts&) { set_word(b, 2, 0x7000); },
     "its sizes reach past the end of the file"},
    {"string table cut", [](std::string& b, const Parts& p) { b.resize(p.table + 10); },
     "its sizes reach past the end of the file"},
    {"number count negative", [](std::string& b, const Parts&) { set_word(b, 6, 0xFFF0); },
     "its header gives a negative size"},
    {"names without their end",
     [](std::string& b, const Parts&) {
       // Overwrites the whole names section, its closing zero byte included. The length is stored
       // before position 12, so the loop doesn't change its own bound.
       for (std::size_t i = 12; i < 12 + word(b, 2); ++i) b[i] = 'x';
     },
     "its names have no end"},
    {"offset past the string table",
     [](std::string& b, const Parts& p) {
       // The smallest offset that is out of range: a table of 100 bytes has offsets 0 to 99, and
       // this writes 100.
       set_word(b, first_present_offset(b, p.offsets, word(b, 8)), p.table_size);
     },
     "a string lies outside the string table"},
    {"offset negative",
     [](std::string& b, const Parts& p) {
       // 0xFFFD is -3 as a signed 16-bit value, next to the two markers for absent strings but not
       // one of them.
       set_word(b, first_present_offset(b, p.offsets, word(b, 8)), 0xFFFD);
     },
     "a string lies outside the string table"},
    {"last string without its end",
     [](std::string& b, const Parts& p) { b[p.table + p.table_size - 1] = 'x'; },
     "a string lies outside the string table"},
    {"extended header cut", [](std::string& b, const Parts& p) { b.resize(p.extended + 6); },
     "its extended part's header is cut short"},
    {"extended table past the end",
     [](std::string& b, const Parts& p) {
       // The file keeps its length while the table claims 100 bytes more than it has.
       set_word(b, p.extended + 8, word(b, p.extended + 8) + 100);
     },
     "its extended part reaches past the end of the file"},
    {"extended count negative",
     [](std::string& b, const Parts& p) { set_word(b, p.extended + 4, 0x8000); },
     "its extended part has a negative size"},
    {"extended value offset past its table",
     [](std::string& b, const Parts& p) {
       set_word(b, first_present_offset(b, p.ext_values, word(b, p.extended + 4)),
                word(b, p.extended + 8));
     },
     "an extended string lies outside its table"},
    {"extended name offset past its table",
     [](std::string& b, const Parts& p) { set_word(b, p.ext_names, 0x7000); },
     "an extended name lies outside its table"},
    {"extended item count one more",
     [](std::string& b, const Parts& p) {
       // No size changes here, so the message must come from comparing this total with the other
       // counts.
       set_word(b, p.extended + 6, word(b, p.extended + 6) + 1);
     },
     "its extended part's counts disagree"},
};

// xterm-256color has 32-bit numbers, xterm the legacy 16-bit ones; both have an extended part.
TEST(TerminalDescription, EachDamagedShapeIsNamedInBothNumberForms) {
  for (const char* name : {"xterm-256color", "xterm"}) {
    const std::string sound = installed(name);
    ASSERT_FALSE(sound.empty()) << name << " is not installed";
    // Shows that the messages below come from the damage and not from the installed file.
    ASSERT_EQ(description_damage(sound), "") << name;
    const Parts parts = parts_of(sound);
    ASSERT_LT(parts.extended, sound.size()) << name << " has no extended part";
    for (const Damage& damage : DamagedShapes) {
      // A fresh copy for each shape, so that damages don't add up and parts still fits the bytes.
      std::string bytes = sound;
      damage.apply(bytes, parts);
      EXPECT_EQ(description_damage(bytes), damage.said) << name << ": " << damage.what;
    }
  }
}

// Every description of ncurses-base and ncurses-term, whichever are installed.
TEST(TerminalDescription, EveryInstalledDescriptionIsSound) {
  int checked = 0;
  for (const std::string& folder : DebianFolders) {
    std::error_code error;
    // With an error code, a folder that doesn't exist gives an empty loop instead of an exception.
    for (const auto& letter : fs::directory_iterator(folder, error)) {
      if (!letter.is_directory()) continue;  // a README beside the letters
      for (const auto& file : fs::directory_iterator(letter.path())) {
        if (!file.is_regular_file()) continue;
        EXPECT_EQ(description_damage(contents_of(file.path().string())), "") << file.path();
        ++checked;
      }
    }
  }
  // Without a minimum, the test would pass on a system where no description was found.
  EXPECT_GT(checked, 30) << "the descriptions of ncurses-base at least";
}

// Gives each test its own temporary folder, removed with its contents afterwards.
class DescriptionFolders : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "velmor-terminfo-XXXXXX").string();
    // mkdtemp replaces the X's inside pattern itself, so dir can be set only after the call.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
  }
  void TearDown() override { fs::remove_all(dir); }
  // Just joins the path; put() creates the folders when it writes a file.
  std::string folder(const std::string& name) const { return (dir / name).string(); }
  // Puts a description at folder/letter/name.
  std::string put(const std::string& at, const std::string& letter, const std::string& name,
                  const std::string& bytes) const {
    fs::create_directories(fs::path(at) / letter);
    const std::string path = (fs::path(at) / letter / name).string();
    // The temporary stream closes at the end of this statement, so the bytes are written before
    // the path is returned. An existing file is replaced.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  fs::path dir;
};

TEST_F(DescriptionFolders, FoundInTheOrderCursesLooks) {
  // One byte is no description, yet the files are listed: the search doesn't judge their contents.
  const std::string bytes = "x";
  DescriptionPlaces places;
  places.terminfo = folder("mine");
  places.home = folder("home");
  places.terminfo_dirs = folder("dirs") + "::" + folder("later");
  places.built_in = {folder("system")};
  const std::string a = put(folder("mine"), "v", "vt", bytes);
  // The folder for a letter may also be named by its code in hexadecimal: 'v' is 0x76.
  const std::string b = put(folder("home/.terminfo"), "76", "vt", bytes);
  const std::string c = put(folder("dirs"), "v", "vt", bytes);
  const std::string d = put(folder("system"), "v", "vt", bytes);
  const std::string e = put(folder("later"), "v", "vt", bytes);
  // The empty entry of TERMINFO_DIRS stands for the built-in folders, which also end the list.
  EXPECT_EQ(description_files("vt", places), (std::vector<std::string>{a, b, c, d, e, d}));
  for (const char* refused : {"", ".", "..", "../v/vt", "v/vt"})
    EXPECT_TRUE(description_files(refused, places).empty()) << refused;
}

TEST_F(DescriptionFolders, TheFirstDescriptionCursesWouldReadIsTheOneChecked) {
  std::string damaged = installed("xterm-256color");
  ASSERT_FALSE(damaged.empty());
  const std::string sound = damaged;
  // Cuts into the extended part at the end of the file, leaving the header and the main string
  // table whole.
  damaged.resize(damaged.size() - 20);
  DescriptionPlaces places;
  places.terminfo = folder("mine");
  places.built_in = {folder("system")};
  put(folder("system"), "x", "xterm-256color", sound);
  EXPECT_EQ(damaged_terminal_description("xterm-256color", places), "");

  // The folder in terminfo comes before the built-in one, so the sound copy there no longer
  // counts.
  const std::string path = put(folder("mine"), "x", "xterm-256color", damaged);
  EXPECT_EQ(damaged_terminal_description("xterm-256color", places),
            "the description of the terminal type 'xterm-256color' in " + path +
                " is damaged: its extended part reaches past the end of the file");

  // A file of another kind is passed over, as curses passes over it, to the next folder's.
  put(folder("mine"), "x", "xterm-256color", "not a description");
  EXPECT_EQ(damaged_terminal_description("xterm-256color", places), "");

  // A FIFO is not opened for reading, which would wait for a writer.
  fs::remove(path);
  // mkfifo fails if the path exists, hence the removal first.
  ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
  // Unlike a file of another kind, a FIFO ends the search with a message, although the system
  // folder still holds a sound description.
  EXPECT_EQ(damaged_terminal_description("xterm-256color", places),
            "the description of the terminal type 'xterm-256color' in " + path +
                " is not a regular file");
}

}  // namespace
}  // namespace velmor

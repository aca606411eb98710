// The settings file: its tokens read over the settings, its thirteen lines, reading and saving.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/calculator_files.h"
#include "engine/main_loop.h"
#include "settings/settings_file.h"
#include "state/settings.h"
#include "support/scripted_platform.h"

namespace velmor {
namespace {

using namespace std::string_literals;

// All thirteen values, in file order, for comparing whole settings.
std::array<int, 13> values_of(const Settings& s) {
  // Widened to int, the character setting is compared and printed as a number. A setting added
  // later must be listed here too, or these comparisons will not notice it.
  return {s.stack_max,    s.number_format, s.signif,           s.plussign,    s.main_attrib,
          s.shift_attrib, s.alt_attrib,    s.stack_max_attrib, s.menu_attrib, s.back_attrib,
          s.back_char,    s.want_clock,    s.deg_mode};
}

// The settings a start reads from the files there.
Settings settings_read_at_start(ScriptedPlatform& platform) {
  // Goes through the program's own start instead of load_settings, so the file name and the limit
  // on how much is read are covered as well.
  return start_calculator(platform)->settings;
}

// VELMOR.INI written as the exit writes it, for a calculator with these settings.
std::string save_settings_file(ScriptedPlatform& platform, const Settings& settings) {
  // The result is empty when the file was saved and otherwise holds the reason it was not.
  const Calculator calc(platform, settings);
  return write_calculator_file(calc, SettingsFile);
}

// The character setting is written as the raw byte itself, here B1; the others are decimal
// numbers.
const std::string DefaultText =
    "stack_max 22\n"
    "number_format 1\n"
    "signif 4\n"
    "plussign 0\n"
    "main_attrib 15\n"
    "shift_attrib 14\n"
    "alt_attrib 7\n"
    "stack_max_attrib 15\n"
    "menu_attrib 31\n"
    "back_attrib 15\n"
    "back_char \xB1\n"
    "want_clock 1\n"
    "deg_mode 0\n";

Settings loaded(const std::string& contents) {
  // Starts from the defaults, so a setting the contents do not name keeps its default value.
  Settings s;
  load_settings(s, contents);
  return s;
}

TEST(SettingsFile, DefaultsGiveTheThirteenLines) {
  EXPECT_EQ(settings_text(Settings{}), DefaultText);
}

TEST(SettingsFile, WritesNegativeValuesAndTheRawCharacter) {
  Settings s;
  s.stack_max = -32768;
  s.deg_mode = -1;
  s.back_char = 0xDB;
  const std::string text = settings_text(s);
  // "stack_max -32768" with its line end is 17 characters, and "deg_mode -1" with its own is 12,
  // so the two cuts take exactly the first and the last line.
  EXPECT_EQ(text.substr(0, 17), "stack_max -32768\n");
  EXPECT_NE(text.find("\nback_char \xDB\n"), std::string::npos);
  EXPECT_EQ(text.substr(text.size() - 12), "deg_mode -1\n");
}

TEST(SettingsFile, ReadsPairsOverTheDefaults) {
  struct Case {
    std::string contents;
    void (*expect)(Settings&);  // turns the defaults into what the file should give
  };
  // The contents are split at white space and taken two tokens at a time, key then value, line
  // ends having no special meaning. In "colour signif 6 7" the word signif is the value of colour,
  // and 6 is then an unknown key. The s suffix keeps the NUL bytes, which a plain literal would
  // end at.
  const Case cases[] = {
      {"", [](Settings&) {}},
      {"signif 6", [](Settings& s) { s.signif = 6; }},
      {"NUMBER_FORMAT 5", [](Settings&) {}},  // keys are case-sensitive
      {"signif\n6\n", [](Settings& s) { s.signif = 6; }},
      {"  stack_max\t\t30\r\nnumber_format 3\r\n",
       [](Settings& s) { s.stack_max = 30, s.number_format = 3; }},
      {"back_char #", [](Settings& s) { s.back_char = '#'; }},
      {"back_char xyz", [](Settings& s) { s.back_char = 'x'; }},
      {"back_char \xDB", [](Settings& s) { s.back_char = 0xDB; }},
      {"signif 6 signif 8", [](Settings& s) { s.signif = 8; }},   // the later pair wins
      {"colour 5 signif 6", [](Settings& s) { s.signif = 6; }},   // unknown key and its value
      {"colour signif 6 7", [](Settings&) {}},                    // tokens go strictly in pairs
      {"signif 6 stack_max", [](Settings& s) { s.signif = 6; }},  // a last key without value
      {"want_clock 0 deg_mode 2 plussign 1",
       [](Settings& s) { s.want_clock = 0, s.deg_mode = 2, s.plussign = 1; }},
      {"menu_attrib 112 back_attrib 7 shift_attrib 11 alt_attrib 3 main_attrib 10 "
       "stack_max_attrib 12",
       [](Settings& s) {
         // Six attributes are given in an order unlike that of the written file, each with its own
         // number, so values are matched by key and not by place.
         s.menu_attrib = 112, s.back_attrib = 7, s.shift_attrib = 11, s.alt_attrib = 3;
         s.main_attrib = 10, s.stack_max_attrib = 12;
       }},
      {"signif 6\0 stack_max 30"s, [](Settings& s) { s.signif = 6, s.stack_max = 30; }},
      {"signif\0 6"s, [](Settings&) {}},  // the NUL belongs to the key, which then matches none
      {"back_char \0"s, [](Settings& s) { s.back_char = 0; }},
  };
  for (const Case& c : cases) {
    Settings expected;
    c.expect(expected);
    EXPECT_EQ(values_of(loaded(c.contents)), values_of(expected)) << '"' << c.contents << '"';
  }
}

TEST(SettingsFile, IntegersReadTheirLeadingDigitsWrappedToSixteenBits) {
  struct Case {
    std::string value;
    int stored;
  };
  // Digits are read up to the first other character, after at most one sign, and the result is
  // kept modulo 65536 as a signed 16-bit number: 70000 - 65536 = 4464, and 32768 becomes -32768.
  // Even numbers beyond 64 bits wrap instead of stopping at a limit: 10 to the power 19 is a
  // multiple of 65536, so only the final 7 remains.
  const Case cases[] = {
      {"70000", 4464},
      {"-5", -5},
      {"+7", 7},
      {"-70000", -4464},
      {"32767", 32767},
      {"32768", -32768},
      {"65536", 0},
      {"6553665536", 0},
      {"10000000000000000007", 7},
      {"1" + std::string(37, '0') + "5", 5},  // 39 digits
      {"12abc", 12},
      {"abc", 0},
      {"-", 0},
      {"--5", 0},
      {"0x1f", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(loaded("stack_max " + c.value).stack_max, c.stored) << c.value;
  }
}

TEST(SettingsFile, LongTokensAreCutToThirtyNineCharacters) {
  // The digits past the 39th are dropped with the rest of the token; the pairs after it
  // still read in step.
  const std::string digits = "1" + std::string(37, '0') + "5" + std::string(11, '9');
  // The first 39 characters are a 1, 37 zeros and a 5, which wraps to 5; any of the eleven nines
  // getting through would change it. The cut part must not turn into a token of its own, or
  // deg_mode would be taken as a value.
  const Settings s = loaded("signif " + digits + " deg_mode 2");
  EXPECT_EQ(s.signif, 5);
  EXPECT_EQ(s.deg_mode, 2);

  // A key can match only within its first 39 characters.
  EXPECT_EQ(values_of(loaded("signif" + std::string(60, 'x') + " 9")), values_of(Settings{}));

  // Ten million characters serve once as a value and once as an unknown key. Both count as one
  // token, so the pairs behind them are still found.
  const std::string huge(10 * 1024 * 1024, 'Q');
  const Settings big = loaded("back_char " + huge + " signif 9 " + huge + " 3 deg_mode 1");
  EXPECT_EQ(big.back_char, 'Q');
  EXPECT_EQ(big.signif, 9);
  EXPECT_EQ(big.deg_mode, 1);
}

TEST(SettingsFile, ArbitraryBytesKeepTheDefaults) {
  // Bytes with no lower-case letters can name no key: whatever they hold, nothing changes.
  std::mt19937 generator(7);
  std::uniform_int_distribution<int> byte(0, 255);
  for (int round = 0; round < 200; ++round) {
    std::string contents;
    // Lengths run from 0 to 199 * 13 = 2587 bytes.
    const int length = round * 13;
    for (int i = 0; i < length; ++i) {
      char c = static_cast<char>(byte(generator));
      // Every third round puts in NUL, which belongs to a token and makes longer ones; the other
      // rounds put in spaces, which split the bytes into more and shorter tokens.
      if (c >= 'a' && c <= 'z') c = (round % 3 == 0) ? '\0' : ' ';
      contents.push_back(c);
    }
    EXPECT_EQ(values_of(loaded(contents)), values_of(Settings{})) << "round " << round;
  }
}

TEST(SettingsFile, WrittenTextReadsBackTheSameSettings) {
  Settings s;
  // These numbers all differ, so two settings swapped in writing or reading would show up. Both
  // ends of the 16-bit range are among them.
  s.stack_max = 999;
  s.number_format = 7;
  s.signif = -3;
  s.plussign = 32767;
  s.main_attrib = 10;
  s.shift_attrib = 11;
  s.alt_attrib = 12;
  s.stack_max_attrib = 13;
  s.menu_attrib = -32768;
  s.back_attrib = 255;
  s.want_clock = 0;
  s.deg_mode = 2;
  // The character is written raw, so the bytes tried include both ends of the range and "#", which
  // starts no comment in this file. NUL comes back because it is not white space.
  for (int ch : {int{'#'}, 0xB1, 0xDB, 0x00, 0xFF, int{'~'}}) {
    s.back_char = static_cast<std::uint8_t>(ch);
    EXPECT_EQ(values_of(loaded(settings_text(s))), values_of(s)) << ch;
  }
  // Whatever line end a hand-edited file uses.
  std::string crlf;
  for (char c : settings_text(s)) {
    // The carriage return counts as white space between tokens; otherwise it would stick to the
    // value before it.
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  EXPECT_EQ(values_of(loaded(crlf)), values_of(s));
}

TEST(SettingsFile, ReadsTheFileOrKeepsTheDefaults) {
  ScriptedPlatform platform;
  EXPECT_EQ(values_of(settings_read_at_start(platform)), values_of(Settings{}));

  platform.files[SettingsFileName] = "signif 6\nnumber_format 5\n";
  Settings expected;
  expected.signif = 6;
  expected.number_format = 5;
  EXPECT_EQ(values_of(settings_read_at_start(platform)), values_of(expected));

  // Other files and other spellings of the name are not the settings file.
  platform.files.clear();
  // The name is matched with its case, so the lower-case file is ignored and the defaults stay.
  platform.files["velmor.ini"] = "signif 6";
  EXPECT_EQ(values_of(settings_read_at_start(platform)), values_of(Settings{}));
}

TEST(SettingsFile, AHugeFileIsReadOnlyAtItsStart) {
  ScriptedPlatform platform;
  // The setting at the start must be read and the one after 50 MiB of unknown pairs must not. The
  // limit lies in reading the file at the start, since load_settings itself goes through far
  // longer text than its useful part.
  std::string contents = "signif 6\n";
  while (contents.size() < 50u * 1024 * 1024) contents += "padding 0\n";
  contents += "deg_mode 2\n";
  platform.files[SettingsFileName] = contents;
  const Settings s = settings_read_at_start(platform);
  EXPECT_EQ(s.signif, 6);
  EXPECT_EQ(s.deg_mode, 0);
}

TEST(SettingsFile, SavesTheThirteenLinesOrReportsWhy) {
  ScriptedPlatform platform;
  Settings s;
  s.signif = 6;
  EXPECT_EQ(save_settings_file(platform, s), "");
  ASSERT_EQ(platform.files.count(SettingsFileName), 1u);
  EXPECT_EQ(platform.files[SettingsFileName], settings_text(s));

  // A failed save must hand back the platform's reason unchanged and leave the earlier file as it
  // was.
  platform.files[SettingsFileName] = "old contents";
  platform.write_failure = "disk full";
  EXPECT_EQ(save_settings_file(platform, Settings{}), "disk full");
  EXPECT_EQ(platform.files[SettingsFileName], "old contents");
}

TEST(SettingsFile, ARunStartsFromTheFileAndWritesItBack) {
  ScriptedPlatform platform;
  platform.files[SettingsFileName] = "signif 6";
  auto calc = start_calculator(platform);
  EXPECT_EQ(calc->settings.signif, 6);
  EXPECT_EQ(calc->settings.number_format, 1);
  calc->settings.number_format = 3;
  // Shutting down reports on each file separately; an empty reason means that this one was saved.
  EXPECT_EQ(shut_down(*calc).of(SettingsFileName).not_saved, "");

  // A value from the file and a value changed during the run are both written, and the remaining
  // eleven lines keep their defaults.
  std::string expected = DefaultText;
  expected.replace(expected.find("signif 4"), 8, "signif 6");
  expected.replace(expected.find("number_format 1"), 15, "number_format 3");
  EXPECT_EQ(platform.files[SettingsFileName], expected);
}

TEST(SettingsFile, ARunWithoutAFileWritesTheDefaults) {
  ScriptedPlatform platform;
  auto calc = start_calculator(platform);
  EXPECT_EQ(shut_down(*calc).of(SettingsFileName).not_saved, "");
  EXPECT_EQ(platform.files[SettingsFileName], DefaultText);
}

}  // namespace
}  // namespace velmor

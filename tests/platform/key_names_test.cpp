// The key language: names and codes both ways over every code, key strings read with their
// positions and errors, and written back.
#include "platform/key_names.h"

#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "engine/key_table.h"
#include "screen/help_text.h"
#include "screen/help_window.h"

namespace velmor {
namespace {

std::vector<KeyCode> codes_of(const ParsedKeys& parsed) {
  std::vector<KeyCode> codes;
  for (const WrittenKey& k : parsed.keys) codes.push_back(k.code);
  return codes;
}

// Every code of the key table and the keys the calculator takes beyond it has a name,
// and the name reads back as the code, on its own and as a key string.
TEST(KeyNames, EveryKeyTheCalculatorKnowsHasANameThatReadsBack) {
  std::vector<KeyCode> known;
  for (const KeyRow& row : KeyTable) known.push_back(row.key);
  // The keys number entry, the main loop and the dialogs take.
  const KeyCode beyond[] = {keys::Backspace, keys::Up,     keys::Down,     keys::Home,
                            keys::End,       keys::PageUp, keys::PageDown, keys::Left,
                            keys::Right,     keys::Insert, keys::Tab,      ' '};
  known.insert(known.end(), std::begin(beyond), std::end(beyond));
  for (char c : std::string("0123456789.eabcdef")) known.push_back(static_cast<KeyCode>(c));
  for (KeyCode code : known) {
    const std::optional<std::string> name = key_name(code);
    ASSERT_TRUE(name.has_value()) << "code " << code;
    EXPECT_EQ(key_code_of(*name), code) << *name;
    EXPECT_EQ(codes_of(parse_keys(*name)), std::vector<KeyCode>{code}) << *name;
  }
}

// Over the whole code space: a code with a name is the only code of that name, and its name
// is one word that parses alone; names are one per code, so no two codes share one.
TEST(KeyNames, EveryNamedCodeRoundTripsAndNoNameIsShared) {
  int named = 0;
  for (int c = std::numeric_limits<KeyCode>::min(); c <= std::numeric_limits<KeyCode>::max(); ++c) {
    const KeyCode code = static_cast<KeyCode>(c);
    const std::optional<std::string> name = key_name(code);
    if (!name) continue;
    ++named;
    ASSERT_EQ(key_code_of(*name), code) << *name;
    ASSERT_EQ(name->find_first_of(" \t\n#"), std::string::npos) << *name;
  }
  // 47 character keys with and without Shift, every key with Ctrl, Ctrl-Shift, Alt, Alt-Shift;
  // Shift-Tab and Shift with the 12 function keys.
  const int rows = 47 + 5 + 10 + 12;
  EXPECT_EQ(named, 47 * 2 + (rows - 47) + 13 + rows * 4);
}

TEST(KeyNames, NamesAndCodesAsWritten) {
  struct Case {
    KeyCode code;
    const char* name;
  };
  const Case cases[] = {
      {'s', "s"},
      {'S', "S"},
      {keys::Enter, "Enter"},
      {keys::Escape, "Esc"},
      {keys::Delete, "Del"},
      {keys::Insert, "Ins"},
      {keys::PageUp, "PgUp"},
      {keys::PageDown, "PgDn"},
      {' ', "Space"},
      {keys::AltR, "Alt-r"},
      {keys::AltShiftA, "Alt-Shift-a"},
      {keys::CtrlZ, "Ctrl-z"},
      {keys::Ctrl5, "Ctrl-5"},
      {keys::Alt1, "Alt-1"},
      {keys::Alt5, "Alt-5"},
      {1084, "Shift-F1"},
      {1134, "F12"},
      {1015, "Shift-Tab"},
      {'#', "Shift-3"},
      {4030, "Ctrl-Shift-a"},
      {3012, "Ctrl--"},
      {'\'', "'"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(key_name(c.code), c.name) << c.code;
    EXPECT_EQ(key_code_of(c.name), c.code) << c.name;
  }
  // Codes no key gives by a name: control characters, Ctrl with Alt, right Shift, nothing.
  for (int code : {0, 1, 26, 127, 6016, 5030, 8030, 2000, 9999, -3})
    EXPECT_FALSE(key_name(static_cast<KeyCode>(code)).has_value()) << code;
}

TEST(KeyNames, KeyNamesIgnoreCaseCharactersDoNot) {
  struct Case {
    const char* word;
    std::optional<KeyCode> code;
  };
  const Case cases[] = {
      {"enter", keys::Enter},
      {"ENTER", keys::Enter},
      {"pgdn", keys::PageDown},
      {"f1", keys::F1},
      {"ALT-R", keys::AltR},
      {"alt-shift-A", keys::AltShiftA},
      {"Shift-Alt-a", keys::AltShiftA},
      {"ctrl-Z", keys::CtrlZ},
      {"Shift-s", 'S'},
      {"Shift-Home", keys::Home},
      {"S", 'S'},
      {"s", 's'},
      {"Ctrl-Alt-q", std::nullopt},
      {"Alt-Alt-a", std::nullopt},
      {"F13", std::nullopt},
      {"Alt-!", std::nullopt},
      {"Alt-", std::nullopt},
      {"#", std::nullopt},
      {"12", std::nullopt},
      {"Shift", std::nullopt},
      // The other names keys are known by.
      {"Return", keys::Enter},
      {"ESCAPE", keys::Escape},
      {"delete", keys::Delete},
      {"BS", keys::Backspace},
      {"PageUp", keys::PageUp},
      {"pagedown", keys::PageDown},
      {"Insert", keys::Insert},
      {"Shift-PageUp", key_code_of("Shift-PgUp")},
  };
  for (const Case& c : cases) EXPECT_EQ(key_code_of(c.word), c.code) << c.word;
}

TEST(KeyNames, AWordThatReadsAsANumberTypesThatNumberWithItsSignsAfterTheirDigits) {
  const struct {
    const char* word;
    std::optional<std::vector<KeyCode>> keys;
  } cases[] = {
      {"12", std::vector<KeyCode>{'1', '2'}},
      {"-40", std::vector<KeyCode>{'4', '0', SignKey}},
      {"+40", std::vector<KeyCode>{'4', '0'}},
      {".5", std::vector<KeyCode>{'.', '5'}},
      {"5.", std::vector<KeyCode>{'5', '.'}},
      {"1.5e-3", std::vector<KeyCode>{'1', '.', '5', 'e', '3', SignKey}},
      {"-1.5E+3", std::vector<KeyCode>{'1', '.', '5', SignKey, 'e', '3'}},
      {"100e-9", std::vector<KeyCode>{'1', '0', '0', 'e', '9', SignKey}},
      {"FF", std::vector<KeyCode>{'f', 'f'}},
      {"-7fA", std::vector<KeyCode>{'7', 'f', 'a', SignKey}},
      {"1e5", std::vector<KeyCode>{'1', 'e', '5'}},
      {"1.2.3", std::nullopt},
      {"1e", std::vector<KeyCode>{'1', 'e'}},  // no exponent: hexadecimal digits
      {"1.e", std::nullopt},                   // and a point is none
      {"--4", std::nullopt},
      {"-", std::nullopt},
      {"1e-", std::nullopt},
      {"sqrt", std::nullopt},
      {"1+4i", std::nullopt},
      {"inf", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(number_word_keys(c.word), c.keys) << c.word;
  // In a key string.
  EXPECT_EQ(codes_of(parse_keys("-40 Enter 2 +")),
            (std::vector<KeyCode>{'4', '0', SignKey, keys::Enter, '2', '+'}));
}

TEST(KeyNames, KeyStringsAreNamesAndCharactersWithTheirPositions) {
  const ParsedKeys parsed = parse_keys("2 Enter 3e1 +  # two and thirty\n\tAlt-r S");
  ASSERT_FALSE(parsed.error);
  const std::vector<KeyCode> expected{'2', keys::Enter, '3', 'e', '1', '+', keys::AltR, 'S'};
  EXPECT_EQ(codes_of(parsed), expected);
  struct At {
    int line, column;
  };
  const At at[] = {{1, 1}, {1, 3}, {1, 9}, {1, 10}, {1, 11}, {1, 13}, {2, 2}, {2, 8}};
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(parsed.keys[i].line, at[i].line) << i;
    EXPECT_EQ(parsed.keys[i].column, at[i].column) << i;
  }
  // A comment may follow a word directly; a name wins over its characters.
  EXPECT_EQ(codes_of(parse_keys("5#6\nend Up")), (std::vector<KeyCode>{'5', keys::End, keys::Up}));
  EXPECT_TRUE(parse_keys("  # nothing but a comment\n\n").keys.empty());
  EXPECT_FALSE(parse_keys("").error);
}

TEST(KeyNames, AWordThatNamesNoKeyIsAnErrorWithItsPositionAndNoKeys) {
  struct Case {
    const char* text;
    int line, column;
    const char* word;
    const char* message;
    const char* nearest = "";
  };
  const Case cases[] = {
      {"1 2 Ctrl-Alt-Q +", 1, 5, "Ctrl-Alt-Q", "unknown key name"},
      {"1\n  F13", 2, 3, "F13", "unknown key name", "F1"},
      {"Alt-xy", 1, 1, "Alt-xy", "unknown key name"},
      {"3 \xC3\xA9t\xC3\xA9", 1, 3, "\xC3\xA9", "no key types this character"},
      {"1 \x01", 1, 3, "\x01", "no key types this character"},
      {"2 Enter 3 Plus", 1, 11, "Plus", "unknown key name", "+"},
      {"Ctrl-minus", 1, 1, "Ctrl-minus", "unknown key name", "Ctrl--"},
      {"sqrt", 1, 1, "sqrt", "unknown key name"},
      {"12.5*3+4", 1, 1, "12.5*3+4", "unknown key name", "12.5 * 3 + 4"},
      {"Retrun", 1, 1, "Retrun", "unknown key name", "Enter"},
      {"Alt-Escpe", 1, 1, "Alt-Escpe", "unknown key name", "Alt-Esc"},
      {"1.2.3", 1, 1, "1.2.3", "unknown key name"},
      {"4 x\xC3\xA9", 1, 4, "\xC3\xA9", "no key types this character"},
  };
  for (const Case& c : cases) {
    const ParsedKeys parsed = parse_keys(c.text);
    ASSERT_TRUE(parsed.error.has_value()) << c.text;
    EXPECT_TRUE(parsed.keys.empty()) << c.text;
    EXPECT_EQ(parsed.error->line, c.line) << c.text;
    EXPECT_EQ(parsed.error->column, c.column) << c.text;
    EXPECT_EQ(parsed.error->word, c.word) << c.text;
    EXPECT_EQ(parsed.error->message, c.message) << c.text;
    EXPECT_EQ(parsed.error->nearest, c.nearest) << c.text;
  }
}

TEST(KeyNames, WrittenKeysReadBackAsTheSameCodes) {
  const std::vector<KeyCode> program{'1', '2', '.', '5', 'e', '3', keys::Enter,
                                     'f', '1', '#', 'e', 'n', 'd', keys::AltShiftA,
                                     ' ', '-', '-'};
  const std::optional<std::string> text = write_keys(program);
  ASSERT_TRUE(text.has_value());
  // Numbers stay together as typed; "f" then "1" must not become the key F1, nor e n d End.
  EXPECT_EQ(*text, "12.5e3 Enter f 1 Shift-3 e n d Alt-Shift-a Space - -");
  EXPECT_EQ(codes_of(parse_keys(*text)), program);
  // A run that would not read back as its keys is written a key a word.
  const std::vector<KeyCode> runs{'1', '.', '2', '.', '3', keys::Enter, '5', 'e', '.', 'e', 'e'};
  EXPECT_EQ(write_keys(runs), "1 . 2 . 3 Enter 5 e . e e");
  EXPECT_EQ(codes_of(parse_keys(*write_keys(runs))), runs);
  EXPECT_EQ(write_keys({}), "");
  EXPECT_FALSE(write_keys({'1', 6016}).has_value());
}

// Wherever a key is written for the user (the help window, README, the manual page), a key
// with modifiers is written by its one name.
TEST(KeyNames, TheHelpWindowAndTheDocumentsWriteKeysByTheirNames) {
  std::string texts;
  for (const HelpPage& page : help_pages(help_paragraphs(), help_keys()))
    for (const std::string& line : page) texts += line + "\n";
  for (const char* document : {"/README.md", "/docs/velmor.1"}) {
    std::ifstream file(std::string(VELMOR_SOURCE_DIR) + document);
    ASSERT_TRUE(file) << document;
    std::stringstream whole;
    whole << file.rdbuf();
    texts += whole.str();
  }
  // "Ctrl-Alt-q" is the documents' example of a word that names no key.
  const std::regex modified(R"(\b(Alt|Ctrl|Shift)-[A-Za-z0-9]+(-[A-Za-z0-9]+)*)");
  int seen = 0;
  for (auto m = std::sregex_iterator(texts.begin(), texts.end(), modified);
       m != std::sregex_iterator(); ++m) {
    const std::string word = m->str();
    if (word == "Alt-layer" || word == "Shift-layer" || word == "Ctrl-Alt-q") continue;
    ++seen;
    const std::optional<KeyCode> code = key_code_of(word);
    ASSERT_TRUE(code.has_value()) << word;
    EXPECT_EQ(key_name(*code), word);
  }
  EXPECT_GT(seen, 50);  // the documents were read and their keys found
  EXPECT_FALSE(key_code_of("Ctrl-Alt-q").has_value());
}

}  // namespace
}  // namespace velmor

// The key table's rows beyond the operations: the help window names each key as the key
// language does, and a control key that stores a typed number does so as an operation key does.
#include <gtest/gtest.h>

#include <vector>

#include "engine/asking_keys.h"
#include "engine/key_table.h"
#include "platform/key_names.h"
#include "state/undo.h"
#include "support/calc_fixture.h"

namespace velmor::testing {
namespace {

TEST(KeyTable, EachListedRowNamesItsKeyAsTheKeyLanguageDoes) {
  for (const KeyRow& row : KeyTable) EXPECT_EQ(find_key(row.key), &row);
  EXPECT_EQ(find_key(keys::Tab), nullptr);
  const struct {
    const char* name;
    KeyCode key;
  } listed[] = {
      {"Ctrl-z", keys::CtrlZ}, {"Ctrl-y", keys::CtrlY},
      {"Ctrl-c", keys::CtrlC}, {"Ctrl-r", keys::CtrlR},
      {"Ctrl-p", keys::CtrlP}, {"Ctrl-l", keys::CtrlL},
      {"F1", keys::F1},        {"?", '?'},
      {"Ctrl-k", keys::CtrlK}, {"Ctrl-t", keys::CtrlT},
      {"Esc", keys::Escape},   {"Ctrl-g", keys::CtrlG},
      {"Ctrl-x", keys::CtrlX}, {"Ctrl-w", keys::CtrlW},
      {"Ctrl-o", keys::CtrlO}, {"Ctrl-e", keys::CtrlE},
  };
  const std::vector<HelpKey> help = help_keys();
  ASSERT_EQ(help.size(), std::size(listed));
  for (std::size_t i = 0; i < help.size(); ++i) {
    SCOPED_TRACE(listed[i].name);
    EXPECT_EQ(help[i].name, listed[i].name);
    EXPECT_EQ(key_code_of(help[i].name), listed[i].key);
    EXPECT_EQ(help[i].does, find_key(listed[i].key)->help.does);
  }
}

// A key whose operation writes its own description, or shows a window, is said in its row's
// words when a key is explained.
TEST(KeyTable, AKeyWithNoDescriptionIsExplainedInItsRowsWords) {
  const struct {
    KeyCode key;
    const char* said;
  } cases[] = {
      {keys::AltR, "Alt-r: Real or imaginary part."},
      {'Y', "Y: Matrix functions."},
      {'I', "I: Show the other part."},
      {keys::AltA, "Alt-a: About."},
      {keys::AltShiftA, "Alt-Shift-a: Burp."},
      {keys::Delete, "Del: Delete the part shown."},
      {keys::CtrlZ, "Ctrl-z: undo."},
      {'q', "q: no operation."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.said);
    EXPECT_NE(key_explanation(c.key).find(c.said), std::string::npos) << key_explanation(c.key);
  }
}

// A row runs an operation or a control function, not both; one running apart has a function to
// run, no description and no lift; the sign keys are operations of their own when nothing is
// typed; the operation keys come first.
TEST(KeyTable, ColumnsAgree) {
  for (std::size_t i = 0; i < KeyTable.size(); ++i) {
    const KeyRow& row = KeyTable[i];
    SCOPED_TRACE(key_name(row.key).value_or("?"));
    EXPECT_FALSE(row.operation != nullptr && row.control != nullptr);
    if (row.typing == Typing::Apart) {
      EXPECT_NE(row.control, nullptr);
      EXPECT_FALSE(row.lifts);
      EXPECT_TRUE(row.description.empty());
    }
    if (row.typing == Typing::Sign) {
      EXPECT_NE(row.operation, nullptr);
    }
    if (i >= OperationKeyCount) {
      EXPECT_EQ(row.operation, nullptr);
      EXPECT_TRUE(row.description.empty());
    }
  }
}

using ControlKeysTest = CalcTest;

TEST_F(ControlKeysTest, AKeyThatStoresStoresTheTypedNumberOneThatRunsApartKeepsIt) {
  for (const KeyRow& row : KeyTable) {
    // These have tests of their own.
    if (row.control == nullptr || row.key == keys::CtrlZ || row.key == keys::F1 || row.key == '?' ||
        row.key == keys::CtrlR || row.key == keys::CtrlP)
      continue;
    SCOPED_TRACE(key_name(row.key).value_or("?"));
    const bool stores = row.typing == Typing::Stores;
    start();
    queue(keys::Escape);  // closes a window the key opens
    type("12");
    if (row.key == keys::CtrlK) queue(keys::Escape);  // its window closed with nothing chosen
    press(row.key);
    EXPECT_EQ(calc->entry.new_number, stores);
    EXPECT_EQ(calc->history->undo_levels(), stores ? 1u : 0u);
    if (stores) {
      EXPECT_EQ(X().re, 12);
    }
  }
}

// The windows of Ctrl-T and Ctrl-K are no operation: last x stays as the last operation left
// it, unless a constant is pushed, which saves X as pi does.
TEST_F(ControlKeysTest, TheTrailAndConstantsWindowsChangeLastXOnlyWhenAConstantIsPushed) {
  const struct {
    const char* what;
    KeyCode key;
    std::vector<KeyCode> window_keys;
    double last_x;
  } cases[] = {
      {"trail window closed", keys::CtrlT, {keys::Escape}, 3},
      {"trail window, a line recalled", keys::CtrlT, {keys::Up, keys::Enter}, 3},
      {"constants window closed", keys::CtrlK, {keys::Escape}, 3},
      {"a constant chosen", keys::CtrlK, {'h', keys::Enter}, 8},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    start();
    type("5");
    press(keys::Enter);
    type("3");
    press('+');
    for (KeyCode k : c.window_keys) queue(k);
    press(c.key);
    press('b');
    EXPECT_EQ(X().re, c.last_x);
  }
}

}  // namespace
}  // namespace velmor::testing

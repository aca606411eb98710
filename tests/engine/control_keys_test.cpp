// The control keys: their rows name each key as the key language does, and the keys that count
// for undo store a typed number as an operation key does.
#include <gtest/gtest.h>

#include "engine/control_keys.h"
#include "platform/key_names.h"
#include "state/undo.h"
#include "support/calc_fixture.h"

namespace velmor::testing {
namespace {

TEST(ControlKeys, EachRowNamesItsKeyAsTheKeyLanguageDoes) {
  for (const ControlKey& row : ControlKeys) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(key_name(row.key), std::string(row.name));
    EXPECT_EQ(key_code_of(row.name), row.key);
    EXPECT_EQ(find_control_key(row.key), &row);
  }
  EXPECT_EQ(find_control_key('q'), nullptr);
}

using ControlKeysTest = CalcTest;

TEST_F(ControlKeysTest, AKeyThatCountsForUndoStoresTheTypedNumberOneThatDoesNotKeepsIt) {
  for (const ControlKey& row : ControlKeys) {
    // These have tests of their own.
    if (row.key == keys::CtrlZ || row.key == keys::F1 || row.key == '?' || row.key == keys::CtrlR ||
        row.key == keys::CtrlP)
      continue;
    SCOPED_TRACE(row.name);
    start();
    queue(keys::Escape);  // closes a window the key opens
    type("12");
    if (row.key == keys::CtrlK) queue(keys::Escape);  // its window closed with nothing chosen
    press(row.key);
    EXPECT_EQ(calc->entry.new_number, row.counts_for_undo);
    EXPECT_EQ(calc->history->undo_levels(), row.counts_for_undo ? 1u : 0u);
    if (row.counts_for_undo) {
      EXPECT_EQ(X().re, 12);
    }
  }
}

}  // namespace
}  // namespace velmor::testing

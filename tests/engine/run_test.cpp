// A whole run on the scripted platform: start, keys until Escape, the settings, the screen back.
#include <gtest/gtest.h>

#include "engine/main_loop.h"
#include "settings/settings_file.h"
#include "state/calculator.h"
#include "support/scripted_platform.h"

namespace velmor {
namespace {

// The run works on a copy of a user's screen, so text and an off-origin cursor are put there
// first; a run that only cleared the screen would fail the comparison with the saved cells.
TEST(Run, EscapeSavesTheSettingsAndGivesTheScreenBack) {
  ScriptedPlatform platform;
  platform.screen().write_string_at(3, 4, "the user's own screen");
  platform.screen().move_cursor(7, 9);
  const auto before = platform.screen().save(WholeScreen);
  platform.files[SettingsFileName] = "signif 6";
  platform.type_text("12");
  platform.type('u');  // degrees: already in force, so the file keeps deg_mode 0
  platform.type('o');  // grads
  platform.type(keys::Escape);

  // Starts with one filled entry, so the size of 3 below shows the run replaces the list:
  // appending would give 4.
  RunNotices notices{{{"untouched", "untouched", "untouched", "untouched", "untouched"}}};
  EXPECT_EQ(run_calculator(platform, &notices), 0);
  // Fatal on a mismatch, since the checks below index entries 0 to 2.
  ASSERT_EQ(notices.files.size(), 3u);
  for (const FileNotice& file : notices.files) {
    SCOPED_TRACE(file.name);
    EXPECT_EQ(file.damaged, "");
    EXPECT_EQ(file.not_saved, "");
    EXPECT_EQ(file.kept_old, "");
  }
  EXPECT_EQ(notices.files[0].name, "VELMOR.INI");
  EXPECT_EQ(notices.files[1].name, "VELMOR.STK");
  EXPECT_EQ(notices.files[2].name, "VELMOR.TRL");
  EXPECT_EQ(platform.keys_left(), 0u);
  EXPECT_EQ(platform.screen().save(WholeScreen), before);
  EXPECT_EQ(platform.screen().cursor_row(), 7);
  EXPECT_EQ(platform.screen().cursor_column(), 9);
  EXPECT_TRUE(platform.screen().cursor_visible());

  // Fields not set here keep their defaults, as the file given at the start names signif alone;
  // deg_mode 2 comes from the o key.
  Settings expected;
  expected.signif = 6;
  expected.deg_mode = 2;
  EXPECT_EQ(platform.files[SettingsFileName], settings_text(expected));
}

TEST(Run, ASettingsFileThatCannotBeWrittenIsReportedNotLost) {
  ScriptedPlatform platform;
  platform.files[SettingsFileName] = "signif 6";
  platform.write_failure = "Read-only file system";
  // Changes the angle mode, so a write that got through would no longer leave the bare "signif 6"
  // checked below.
  platform.type('i');
  platform.type(keys::Escape);
  RunNotices notices;
  EXPECT_EQ(run_calculator(platform, &notices), 0);
  EXPECT_EQ(notices.of(SettingsFileName).not_saved, "Read-only file system");
  EXPECT_EQ(notices.of("VELMOR.STK").not_saved, "Read-only file system");
  EXPECT_EQ(platform.files[SettingsFileName], "signif 6");
}

TEST(Run, AClickOnTheQuitKeyEndsTheRunLikeEscape) {
  ScriptedPlatform platform;
  // No Escape is queued, so the click alone has to end the run.
  platform.click(17, 2);
  EXPECT_EQ(run_calculator(platform), 0);
  // Uses count because operator[] would itself create the missing entry.
  EXPECT_EQ(platform.files.count(SettingsFileName), 1u);
}

TEST(Run, TheEscapeThatEndsTheRunLeavesLastXAsItWas) {
  ScriptedPlatform platform;
  platform.type_text("1234.5");
  platform.type(keys::Enter);
  // 1234.5 / 2 leaves 617.25 in X and 2 as last x; an Escape that stored X would make last x
  // 617.25.
  platform.type_text("2/");
  platform.type(keys::Escape);
  EXPECT_EQ(run_calculator(platform), 0);
  // A second calculator on the same platform starts from the files the run left.
  auto calc = start_calculator(platform);
  EXPECT_EQ(calc->last_x.re, 2);
  handle_key(*calc, 'b');
  EXPECT_EQ(calc->stacks.entry(0).re, 2);
}

}  // namespace
}  // namespace velmor

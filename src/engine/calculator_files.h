// The calculator's files in the current directory: for each, its name, when it is read at
// start, how its text goes into the state and comes out of it, and what a damaged one becomes.
#pragma once
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "state/calculator.h"

namespace velmor {

// When a file is read at start: before the screen is drawn (the state is sized and the screen
// coloured from it), or once it is drawn, into the state.
enum class ReadAt { BeforeDrawing, AfterDrawing };

// Where a file's reader found it damaged.
struct FileDamage {
  bool damaged = false;
  int line = 0;         // 1-based line of the first damage
  std::string problem;  // what is wrong there
};

// Every file is handled one way:
// - At start, read whole and given to read; a missing file leaves the state as it was. One
//   larger than read_limit is damaged: read gets its whole lines within the limit. The largest
//   file the program writes takes at most half the limit, which a test proves.
// - When read finds it damaged, the file is renamed to NAME.bad (replacing an older one), the
//   run goes on with what was read before the damage, a message box says so as the run starts
//   and one line on standard error once the terminal is back. One that cannot be set aside is never
//   written over.
// - At exit (or as it changes, for one not written at exit), the text is written through a
//   temporary file, synced and renamed over (the platform's write_file); why it could not be
//   is one line on standard error.
struct CalculatorFile {
  const char* name;
  const char* keeps;  // what it keeps, as the line that says it was not saved names it
  std::size_t read_limit;
  ReadAt read_at;
  // false: --fresh starts without it, keeping the one there as NAME.old, and writes it at exit.
  bool read_when_fresh;
  // Reads the file's text into the state; says where it was damaged.
  FileDamage (*read)(Calculator& calc, std::string_view text);
  std::string (*text)(const Calculator& calc);
  // false: never written at exit; it is written as it changes (VELMOR.PRG, a slot at a time,
  // and at once when a damaged one was set aside at start).
  bool written_at_exit = true;
};

extern const CalculatorFile SettingsFile;  // VELMOR.INI
extern const CalculatorFile StacksFile;    // VELMOR.STK
extern const CalculatorFile ProgramsFile;  // VELMOR.PRG
extern const CalculatorFile TrailFile;     // VELMOR.TRL
// Every file, in the order they are read and written.
extern const std::array<const CalculatorFile*, 4> CalculatorFiles;

// What the user is told about one file once the terminal is back.
struct FileNotice {
  std::string name;
  std::string keeps;
  std::string damaged;    // how it was damaged at start and where it was kept; empty when whole
  std::string not_saved;  // why it was not written at exit; empty when it was
  std::string kept_old;   // where --fresh kept the one it replaced, or why it could not
};

// For a start with --fresh, before anything else: each file it does not read is renamed to
// NAME.old (replacing an older one), so the run's own at exit replaces nothing; noted in
// calc.fresh_start_files. One that cannot be renamed is never written over. None there: no note.
void keep_files_fresh_replaces(Calculator& calc);
// Reads the files read at that point of the start (those left unread by --fresh when fresh);
// a damaged one is set aside and noted in calc.damaged_files. Draws nothing. Returns the
// files that were there to read, whole or in part.
std::vector<const CalculatorFile*> read_calculator_files(Calculator& calc, ReadAt when, bool fresh);
// A message box for each file set aside at start ("VELMOR.PRG damaged: see VELMOR.PRG.bad"),
// one after another, each until a key is pressed: the user learns it before working on.
void tell_damaged_files(Calculator& calc);
// VELMOR.PRG as a recording ended in the slot: under the file's lock it is read again and only
// the slot's line is written, so what another run or the user put there meanwhile stays. A
// platform that keeps no files writes nothing. Empty on success, else the reason, which is also
// said at the end unless a later save succeeds.
std::string save_program_slot(Calculator& calc, int slot);
// Writes one file whole; empty on success, else the reason it was not written.
std::string write_calculator_file(const Calculator& calc, const CalculatorFile& file);
// Writes every file; a notice for each, with what start-up found damaged.
std::vector<FileNotice> write_calculator_files(const Calculator& calc);

}  // namespace velmor

// The calculator's files as rows, and the one way each is read, set aside when damaged, and
// written.
#include "engine/calculator_files.h"

#include <algorithm>

#include "engine/pasted_text.h"
#include "numtext/number_format.h"
#include "screen/dialogs.h"
#include "settings/program_file.h"
#include "settings/settings_file.h"
#include "settings/stack_file.h"
#include "settings/trail_file.h"
#include "state/trail.h"

namespace velmor {

namespace {

// Any text reads as settings: a word that is no key is skipped.
FileDamage read_settings(Calculator& calc, std::string_view text) {
  Settings settings = calc.settings;
  load_settings(settings, text);
  calc.use_settings(settings);
  return {};
}

std::string settings_file_text(const Calculator& calc) { return settings_text(calc.settings); }

// The stacks, their tops, the current stack, the registers, last x and imaginary mode, into
// stacks that are all (0, 0); entries above stack_max are left out.
FileDamage read_stacks(Calculator& calc, std::string_view text) {
  const StackFileReading reading = read_stack_file(text, calc.stacks.stack_max());
  restore_stacks(reading.contents, calc.stacks);
  calc.registers = reading.contents.registers;
  calc.last_x = reading.contents.last_x;
  calc.run.imaginary_mode = reading.contents.imaginary_mode;
  if (!reading.damaged) return {};
  return {true, reading.damaged_line, reading.problem};
}

std::string stacks_file_text(const Calculator& calc) {
  return stack_file_text(
      stack_file_contents(calc.stacks, calc.registers, calc.last_x, calc.run.imaginary_mode));
}

// The slots of every whole line; a slot the file does not name stays as it was.
FileDamage read_programs(Calculator& calc, std::string_view text) {
  KeystrokePrograms& programs = calc.programs;
  ProgramFileReading reading = read_program_file(text);
  for (std::size_t slot = 0; slot < programs.slots.size(); ++slot)
    if (!reading.slots[slot].empty()) programs.slots[slot] = std::move(reading.slots[slot]);
  if (!reading.damaged) return {};
  return {true, reading.damaged_line, reading.problem};
}

std::string programs_file_text(const Calculator& calc) {
  return program_file_text(calc.programs.slots);
}

// A damaged line of the trail loses that line only: the trail starts from all the others.
FileDamage read_trail(Calculator& calc, std::string_view text) {
  const TrailFileReading reading = read_trail_file(text);
  calc.trail.clear();
  for (const TrailFileLine& read : reading.lines) {
    TrailEntry line;
    line.text = read.text;
    line.has_value = read.has_value;
    line.value = read.value;
    calc.trail.add(line);
  }
  if (reading.damaged) return {true, reading.damaged_line, reading.problem};
  return {};
}

// The exact text of copying X in a decimal format: it reads back as the same double.
std::string exact_text(double v) { return clipboard_text(v, FixedPoint); }

std::string trail_text(const Calculator& calc) {
  const Trail& trail = calc.trail;
  std::vector<TrailFileLine> lines;
  lines.reserve(trail.size());
  for (std::size_t i = 0; i < trail.size(); ++i)
    lines.push_back({trail_line_text(trail[i]), trail[i].has_value, trail[i].value});
  return trail_file_text(lines, exact_text);
}

const FileAtStart* file_named(const std::vector<FileAtStart>& files, std::string_view name) {
  const auto found = std::find_if(files.begin(), files.end(),
                                  [&](const FileAtStart& f) { return f.name == name; });
  return found == files.end() ? nullptr : &*found;
}

// Sets a damaged file aside as NAME.bad and notes what to say about it at the end.
void set_aside(Calculator& calc, const CalculatorFile& file, const FileDamage& damage) {
  const std::string bad = std::string(file.name) + ".bad";
  FileAtStart note{file.name, false,
                   std::string(file.name) + " was damaged (line " + std::to_string(damage.line) +
                       ": " + damage.problem + ")",
                   std::string(file.name) + " damaged: "};
  const std::string refused = calc.platform.rename_file(file.name, bad);
  if (refused.empty()) {
    note.said += "; kept as " + bad;
    note.told += "see " + bad;
  } else {
    // Writing over it at exit would lose what could not be read, so it stays as it is.
    note.keep_file = true;
    note.said += "; it could not be kept as " + bad + ": " + refused;
    note.told += "left as it was";
  }
  calc.damaged_files.push_back(std::move(note));
}

// A file larger than its limit is read only up to the last line end within it, so that no
// value is taken cut short, and is damaged at the line the limit falls in (or before).
FileDamage read_within_limit(Calculator& calc, const CalculatorFile& file, std::string_view text) {
  if (text.size() <= file.read_limit) return file.read(calc, text);
  const std::size_t end = text.rfind('\n', file.read_limit - 1);
  const std::string_view whole_lines = text.substr(0, end == std::string_view::npos ? 0 : end + 1);
  const FileDamage damage = file.read(calc, whole_lines);
  const int cut_line =
      static_cast<int>(std::count(whole_lines.begin(), whole_lines.end(), '\n')) + 1;
  const std::string larger =
      "the file is larger than " + std::to_string(file.read_limit) + " bytes";
  // Damage before the limit is the first; that the rest was not read is said after it.
  if (damage.damaged && damage.line < cut_line)
    return {true, damage.line,
            damage.problem + "; " + larger + ", from line " + std::to_string(cut_line) + " on"};
  return {true, cut_line, larger};
}

}  // namespace

const CalculatorFile SettingsFile{SettingsFileName,      "settings", SettingsFileReadLimit,
                                  ReadAt::BeforeDrawing, true,       read_settings,
                                  settings_file_text};
const CalculatorFile StacksFile{StackFileName,        "stacks", StackFileReadLimit,
                                ReadAt::AfterDrawing, false,    read_stacks,
                                stacks_file_text};
// The programs are the user's own writing, not the session's state: --fresh keeps them.
const CalculatorFile ProgramsFile{ProgramFileName,      "programs", ProgramFileReadLimit,
                                  ReadAt::AfterDrawing, true,       read_programs,
                                  programs_file_text,   false};
const CalculatorFile TrailFile{
    TrailFileName, "trail lines", TrailFileReadLimit, ReadAt::AfterDrawing,
    false,         read_trail,    trail_text};
const std::array<const CalculatorFile*, 4> CalculatorFiles{&SettingsFile, &StacksFile,
                                                           &ProgramsFile, &TrailFile};

void tell_damaged_files(Calculator& calc) {
  for (const FileAtStart& damaged : calc.damaged_files)
    show_message(dialog_view(calc), damaged.told, MessageKind);
}

void keep_files_fresh_replaces(Calculator& calc) {
  for (const CalculatorFile* file : CalculatorFiles) {
    if (file->read_when_fresh || !calc.platform.has_file(file->name)) continue;
    const std::string old = std::string(file->name) + ".old";
    FileAtStart note{
        file->name, false,
        "--fresh: the " + std::string(file->keeps) + " saved before were kept as " + old, ""};
    const std::string refused = calc.platform.rename_file(file->name, old);
    if (!refused.empty()) {
      // What was saved must not be lost to the fresh run's: the file stays as it is.
      note.keep_file = true;
      note.said = "--fresh: " + std::string(file->name) + " could not be kept as " + old + " (" +
                  refused + "), so it was left as it was and the " + file->keeps +
                  " were not saved";
    }
    calc.fresh_start_files.push_back(std::move(note));
  }
}

std::vector<const CalculatorFile*> read_calculator_files(Calculator& calc, ReadAt when,
                                                         bool fresh) {
  std::vector<const CalculatorFile*> read;
  for (const CalculatorFile* file : CalculatorFiles) {
    if (file->read_at != when || (fresh && !file->read_when_fresh)) continue;
    const auto text = calc.platform.read_file(file->name, file->read_limit);
    if (!text) continue;
    read.push_back(file);
    const FileDamage damage = read_within_limit(calc, *file, *text);
    if (!damage.damaged) continue;
    set_aside(calc, *file, damage);
    // One written as it changes holds what was read again at once, rather than nothing until
    // it next changes; the damaged one is kept as NAME.bad.
    if (!file->written_at_exit && !calc.damaged_files.back().keep_file &&
        calc.platform.keeps_files())
      calc.programs.not_saved = calc.platform.write_file(file->name, file->text(calc));
  }
  return read;
}

std::string write_calculator_file(const Calculator& calc, const CalculatorFile& file) {
  const FileAtStart* damaged = file_named(calc.damaged_files, file.name);
  if (damaged != nullptr && damaged->keep_file) return "the damaged file there was left as it was";
  // Said at start-up: the one there could not be kept as NAME.old.
  const FileAtStart* fresh = file_named(calc.fresh_start_files, file.name);
  if (fresh != nullptr && fresh->keep_file) return {};
  return calc.platform.write_file(file.name, file.text(calc));
}

namespace {

// The text VELMOR.PRG is to have with the slot's keys, from the text there now; empty with
// *why set when it may not be written.
std::string programs_text_with_slot(Calculator& calc, int slot, std::string* why) {
  const ProgramKeys& keys = calc.programs.slots[static_cast<std::size_t>(slot)];
  const std::optional<std::string> there =
      calc.platform.read_file(ProgramFileName, ProgramFileReadLimit);
  if (!there && calc.platform.has_file(ProgramFileName)) {
    *why = "it could not be read, so its programs would be lost";
    return {};
  }
  const std::string text = there.value_or("");
  if (text.size() > ProgramFileReadLimit) {
    *why = "it is larger than " + std::to_string(ProgramFileReadLimit) + " bytes";
    return {};
  }
  if (std::optional<std::string> spliced = program_file_with_slot(text, slot, keys))
    return *std::move(spliced);
  // A file the splice cannot take (damaged, of no version it knows) is written whole when the
  // reader takes it.
  ProgramFileReading reading = read_program_file(text);
  if (reading.damaged) {
    *why = "it is damaged (line " + std::to_string(reading.damaged_line) + ": " + reading.problem +
           ")";
    return {};
  }
  reading.slots[static_cast<std::size_t>(slot)] = keys;
  return program_file_text(reading.slots);
}

}  // namespace

std::string save_program_slot(Calculator& calc, int slot) {
  if (!calc.platform.keeps_files()) return {};
  std::string why;
  const FileAtStart* damaged = file_named(calc.damaged_files, ProgramFileName);
  if (damaged != nullptr && damaged->keep_file) {
    why = "the damaged file there was left as it was";
  } else if (why = calc.platform.lock_file(ProgramFileName); why.empty()) {
    const std::string text = programs_text_with_slot(calc, slot, &why);
    if (why.empty()) why = calc.platform.write_file(ProgramFileName, text);
    calc.platform.unlock_file(ProgramFileName);
  }
  calc.programs.not_saved = why;
  return why;
}

std::vector<FileNotice> write_calculator_files(const Calculator& calc) {
  std::vector<FileNotice> notices;
  for (const CalculatorFile* file : CalculatorFiles) {
    // The one file written as it changes (VELMOR.PRG) tells at the end why it was not.
    const std::string not_saved =
        file->written_at_exit ? write_calculator_file(calc, *file) : calc.programs.not_saved;
    const FileAtStart* damaged = file_named(calc.damaged_files, file->name);
    if (!file->written_at_exit && not_saved.empty() && damaged == nullptr) continue;
    FileNotice notice{file->name, file->keeps, "", not_saved, ""};
    if (damaged != nullptr) notice.damaged = damaged->said;
    if (const FileAtStart* fresh = file_named(calc.fresh_start_files, file->name))
      notice.kept_old = fresh->said;
    notices.push_back(std::move(notice));
  }
  return notices;
}

}  // namespace velmor

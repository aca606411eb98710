// Keystroke programs: Ctrl-R records keys into a slot, Ctrl-P plays a slot as one undo step.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "state/calculator.h"

namespace velmor {

// Ctrl-R: while recording, ends the recording and keeps it in its slot (nothing recorded
// empties the slot), the description line saying how many keys it kept, and writes the slot to
// VELMOR.PRG (a message box says when it could not be); otherwise stores the number
// being typed, and the next key, a digit, starts recording into that slot; any other key starts
// nothing. Refused with the tone while a play runs.
void record_program_key(Calculator& calc);
// Ctrl-P: stores the number being typed; the next key, a digit, plays that slot, and any other
// key plays nothing.
void play_program_key(Calculator& calc);

// Plays a slot: its keys run as if typed, the windows they open taking the keys after them.
// The outermost play is one step of undo. An empty slot gives the tone; a play inside
// PlayDepthLimit others shows "Programs nested too deep" and runs nothing. A message or a tone
// stops every play; the description line then says where ("P3 stop at 12").
// The one place a play begins and ends.
void run_play(Calculator& calc, int slot);

// Escape and Ctrl-C, typed while a play runs, stop it.
bool stops_play(const InputEvent& input);
// The calculator's before_played_key (start_calculator sets it), so called before each key a
// play gives, whoever reads it: past PlayKeyCap keys in all the plays
// stop (the outermost then says "Program ran too long"); at most every PlayLookHundredths it
// takes what was typed meanwhile without waiting, a stop key stopping every play with the tone
// and the rest kept for after the play; past PlayMarkHundredths the title says "PLAY n".
// Sets calc.programs.stopped when the plays are to stop.
void watch_play(Calculator& calc);
// The look itself, at once: what a play does while it waits (a glimpse's two seconds) too.
void look_for_play_stop(Calculator& calc);

// The key after a key that asks for one (Ctrl-P's slot, "PLAY ?"), with the title bar asking
// for it meanwhile: read as a window reads, so that whatever key comes is recorded as the key it
// is; a wheel turn leaves the question, a click or a paste answers none (nullopt).
std::optional<KeyCode> read_asked_key(Calculator& calc, std::string_view asking);

// The title bar's mark as the programs stand: "REC 3" while recording, "PLAY 3" while a long
// play runs, else the border.
void show_program_mark(Calculator& calc);

// What the description line says when a play stopped: slot and key, within 15 characters.
std::string stop_description(const PlayStop& stop);
// What it says when a recording ended: "P3 kept 6 keys", or "P3 emptied" when none were kept.
std::string recording_description(int slot, std::size_t keys);
// Says and saves a recording that its length ended while a key was read, once that key ran.
void finish_full_recording(Calculator& calc);

// The help window's lines for the programs: each slot with its first keys, within width.
std::vector<std::string> program_help_lines(const KeystrokePrograms& programs, std::size_t width);

}  // namespace velmor

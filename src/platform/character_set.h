// The character set of outside text: LC_CTYPE's from the environment, read only when needed.
#pragma once

namespace velmor {

// Reads LC_CTYPE from the environment now, once (a full screen needs it before curses starts).
// Does not block.
void take_environment_character_set();
// Asks for LC_CTYPE from the environment, to be read the first time a text beyond printable
// ASCII is converted or escaped: reading a locale costs more than the rest of a short key run,
// and ASCII is the same in every character set. Does not block.
void take_environment_character_set_when_needed();
// Called before text is converted in the character set: reads it now when it was asked for
// and not read yet. The locale stays as it is when nobody asked (a test sets its own).
void need_character_set();
// Whether LC_CTYPE's character set is UTF-8, read first if it was asked for.
bool character_set_is_utf8();

}  // namespace velmor

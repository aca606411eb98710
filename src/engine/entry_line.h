// Number entry: typing, rubbing out and signing the number on the entry line.
#pragma once
#include "platform/key_code.h"

namespace velmor {

struct Calculator;
struct EntryLine;

// A character of a number in the current format; the first one starts a new number (lifting
// the stack unless X is to be replaced) and remembers the state before it for undo.
void type_entry_character(Calculator& calc, KeyCode key);
// Backspace while typing: the last character of the mantissa or the exponent goes.
void backspace_entry(EntryLine& e);
// y or l while typing: the sign of the mantissa, or of the exponent once it is being typed.
void toggle_entry_sign(EntryLine& e);
// The typed exponent joins the mantissa, so that the text reads as the number typed.
void join_typed_exponent(EntryLine& e);
// The number being typed goes into X, as the key after it reads it, and its level of undo is
// kept; the entry line still holds it.
void commit_typed_number(Calculator& calc);
// The number being typed is over: the next digit starts a new one.
void end_entry(EntryLine& e);

}  // namespace velmor

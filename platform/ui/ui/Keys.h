// What a key press types: the character a key brings with a shift state,
// shared by the GTK backend and the scripted user so both deliver the same
// characters to a window's OnKeyPress.
#pragma once
#include "ui/Types.h"

namespace korva {

// The character Ctrl+letter brings (Ctrl+A is 1, Ctrl+P is 16).
constexpr char32_t CtrlChar(char letter) { return static_cast<char32_t>(letter - 'A' + 1); }

// The control character a key brings: Ctrl+letter, Enter, Backspace, Esc
// and Tab; 0 for any other key (printable text comes from the input method).
char32_t ControlCharForKey(Word key, TShiftState shift);

// The character a key brings on a plain keyboard layout: the control
// characters above, letters, digits and space; 0 for none.
char32_t CharForKey(Word key, TShiftState shift);

}  // namespace korva

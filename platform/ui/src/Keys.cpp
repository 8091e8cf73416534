// Characters of key presses (see Keys.h).
#include "ui/Keys.h"

namespace korva {

// Alt is tested first, so Alt together with Ctrl gives 0. With Ctrl alone, only A to Z yield a
// character.
char32_t ControlCharForKey(Word key, TShiftState shift) {
  if (shift & ssAlt) return 0;
  if (shift & ssCtrl) return key >= 'A' && key <= 'Z' ? CtrlChar(static_cast<char>(key)) : 0;
  switch (key) {
    case VK_BACK: case VK_TAB: case VK_RETURN: case VK_ESCAPE: return key;  // the character has the key's code
    default: return 0;
  }
}

// Relies on letter and digit keys having their ASCII codes: key 'A' without Shift becomes 'a'.
// Shifted digits give 0.
char32_t CharForKey(Word key, TShiftState shift) {
  if (char32_t ch = ControlCharForKey(key, shift)) return ch;
  if (shift & (ssAlt | ssCtrl)) return 0;
  if (key >= 'A' && key <= 'Z') return (shift & ssShift) ? key : static_cast<char32_t>(key - 'A' + 'a');
  if (key >= '0' && key <= '9' && !(shift & ssShift)) return key;
  if (key == VK_SPACE) return U' ';
  return 0;
}

}  // namespace korva

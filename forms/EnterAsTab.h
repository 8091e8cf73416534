// Enter as the base windows take it, the way users of the system type: in a
// field it moves on to the next one, in a grid it steps to the next column
// (wrapping) and the grid still gets it, in a memo it makes a new line.
#pragma once

namespace korva {

class TCustomForm;

// For a window's OnKeyPress with KeyPreview: clears Key when Enter moved
// the focus; other keys pass untouched.
void EnterAsTab(TCustomForm& form, char32_t& Key);

}  // namespace korva

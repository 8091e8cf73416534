// Enter as Tab in the base windows (see EnterAsTab.h).
#include "EnterAsTab.h"
#include "ui/DBGrid.h"
#include "ui/Edit.h"
#include "ui/Form.h"

namespace korva {

void EnterAsTab(TCustomForm& form, char32_t& Key) {
  if (Key != VK_RETURN) return;
  TWinControl* active = form.ActiveControl();
  if (auto* grid = dynamic_cast<TCustomDBGrid*>(active)) {
    // With four columns, index 3 goes back to 0 and index 1 to 2.
    if (grid->SelectedIndex() == grid->FieldCount() - 1) grid->SetSelectedIndex(0);
    else grid->SetSelectedIndex(grid->SelectedIndex() + 1);
    return;
  }
  if (dynamic_cast<TCustomMemo*>(active)) return;
  // Cleared so that the field being left does not also receive the Enter.
  Key = 0;
  form.Perform(WM_NEXTDLGCTL, 0, 0);
}

}  // namespace korva

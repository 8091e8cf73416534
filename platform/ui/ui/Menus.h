// Popup menus and their items. Shortcuts are resolved by the form: the
// focused control's menu first, then its parents' menus, then the form's.
#pragma once
#include <string>
#include <vector>
#include "ui/Control.h"

namespace korva {

class TMenuItem : public TComponent {
  KORVA_CLASS(TMenuItem)
public:
  explicit TMenuItem(TComponent* owner) : TComponent(owner) {}
  ~TMenuItem() override;

  std::string Caption;
  TShortCut ShortCut = 0;
  bool Enabled = true;
  bool Visible = true;
  bool Checked = false;
  TNotifyEvent OnClick;

  int Count() const { return static_cast<int>(items_.size()); }
  TMenuItem* Items(int i) const { return items_.at(static_cast<size_t>(i)); }
  TMenuItem* ParentItem() const { return parent_; }
  void Add(TMenuItem* item);
  void Remove(TMenuItem* item);
  bool IsLine() const { return Caption == "-"; }
  // This item or a sub-item with that shortcut.
  TMenuItem* FindShortCut(TShortCut sc);
  virtual void Click();

  bool SetProperty(TReader& r, const std::string& name, const DfmValue& v) override;
  void AdoptChild(TComponent* child) override;

private:
  TMenuItem* parent_ = nullptr;
  std::vector<TMenuItem*> items_;
};

class TPopupMenu : public TComponent {
  KORVA_CLASS(TPopupMenu)
public:
  explicit TPopupMenu(TComponent* owner);
  ~TPopupMenu() override;
  TMenuItem* Items() const { return items_; }
  // Runs the enabled item with this shortcut; false when none.
  bool IsShortCut(TShortCut sc);
  // Shows the menu at a point of the form (the backend draws it).
  void Popup(TControl* at, int x, int y);
  TNotifyEvent OnPopup;
  TControl* PopupComponent = nullptr;

  bool SetProperty(TReader& r, const std::string& name, const DfmValue& v) override;
  void AdoptChild(TComponent* child) override;

private:
  TMenuItem* items_;
};

// Text of a shortcut as menus show it ("Ctrl+P", "Esc", "F3").
std::string ShortCutToText(TShortCut sc);
// Parses "Ctrl+P", "Shift+F3", "Esc", "Enter"...; 0 when unknown.
TShortCut TextToShortCut(std::string_view text);

}  // namespace korva

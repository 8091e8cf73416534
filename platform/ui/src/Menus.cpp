// Popup menus, menu items and shortcut texts.
#include "ui/Menus.h"
#include <algorithm>
#include "rtl/SysUtils.h"
#include "ui/Application.h"
#include "ui/Backend.h"
#include "ui/Form.h"
#include "ui/Reader.h"

namespace korva {

// Keeps menus as trees of items, fills them from window definitions and turns shortcuts into text
// and back. A popup menu holds one root item that is never itself chosen, and its real entries
// hang below that root. The definition reader hands properties to SetProperty and nested objects
// to AdoptChild, which links them into the tree. A key press goes through IsShortCut, which
// searches the tree and clicks the match. Shortcuts are one number: the key in the low byte, with
// the modifier bits above it.
KORVA_REGISTER_CLASS(TMenuItem, TComponent, [](auto& c) { c.Creatable(); })
KORVA_REGISTER_CLASS(TPopupMenu, TComponent, [](auto& c) { c.Creatable(); })

TMenuItem::~TMenuItem() {
  // Leaves the parent's list first, so the parent keeps no pointer to a dead item.
  if (parent_) parent_->Remove(this);
  // Children are not deleted here. Clearing their link keeps their own destructors from calling
  // Remove on this item later.
  for (TMenuItem* i : items_) i->parent_ = nullptr;
}

// Moves rather than copies: an item hangs under one parent at a time, and adding it again to the
// same parent puts it last. Remove clears parent_, so the new link has to be set after it.
void TMenuItem::Add(TMenuItem* item) {
  if (item->parent_) item->parent_->Remove(item);
  items_.push_back(item);
  item->parent_ = this;
}

void TMenuItem::Remove(TMenuItem* item) {
  items_.erase(std::remove(items_.begin(), items_.end(), item), items_.end());
  item->parent_ = nullptr;
}

// Searches depth first, this item before its children, so the first match in menu order wins. Zero
// means no shortcut and matches nothing, otherwise every item without one would answer to it.
TMenuItem* TMenuItem::FindShortCut(TShortCut sc) {
  if (sc && ShortCut == sc) return this;
  for (TMenuItem* i : items_)
    if (TMenuItem* f = i->FindShortCut(sc)) return f;
  return nullptr;
}

void TMenuItem::Click() {
  if (OnClick) OnClick(this);
}

bool TMenuItem::SetProperty(TReader& r, const std::string& n, const DfmValue& v) {
  if (SameText(n, "Caption")) Caption = r.Str(v);
  else if (SameText(n, "ShortCut")) {
    // A definition may give the shortcut as text such as "Ctrl+S" or as its number, of which the
    // low 16 bits are kept.
    if (v.kind == DfmValue::Kind::String) ShortCut = TextToShortCut(v.s);
    else ShortCut = static_cast<TShortCut>(r.Int32(v) & 0xFFFF);
  }
  else if (SameText(n, "Enabled")) Enabled = r.Bool(v);
  else if (SameText(n, "Visible")) Visible = r.Bool(v);
  else if (SameText(n, "Checked")) Checked = r.Bool(v);
  else if (SameText(n, "OnClick")) OnClick = r.Event<TNotifyEvent>(v);
  else if (SameText(n, "ImageIndex") || SameText(n, "GroupIndex") || SameText(n, "RadioItem") ||
           SameText(n, "Hint") || SameText(n, "Default"))
    {}
  else return TComponent::SetProperty(r, n, v);
  // The names with an empty branch also end here: they are accepted and dropped, because returning
  // false would make the reader reject the definition.
  return true;
}

void TMenuItem::AdoptChild(TComponent* child) {
  if (auto* i = dynamic_cast<TMenuItem*>(child)) Add(i);
}

// The root item is created with the menu as its owner.
TPopupMenu::TPopupMenu(TComponent* owner) : TComponent(owner), items_(new TMenuItem(this)) {}
TPopupMenu::~TPopupMenu() = default;

bool TPopupMenu::IsShortCut(TShortCut sc) {
  TMenuItem* item = items_->FindShortCut(sc);
  // The root stands for the menu itself and is not a choice.
  if (!item || item == items_) return false;
  // One disabled item on the way up to the root blocks the shortcut, so disabling a submenu
  // disables everything below it. Visible plays no part here.
  for (TMenuItem* p = item; p; p = p->ParentItem())
    if (!p->Enabled) return false;
  item->Click();
  return true;
}

void TPopupMenu::Popup(TControl* at, int x, int y) {
  // Set before OnPopup runs, so the handler can see which control the menu is for. The handler in
  // turn runs before the backend gets the menu, and can still change its items.
  PopupComponent = at;
  if (OnPopup) OnPopup(this);
  Backend().PopupMenu(this, at ? at->Form() : nullptr, x, y);
}

bool TPopupMenu::SetProperty(TReader& r, const std::string& n, const DfmValue& v) {
  if (SameText(n, "OnPopup")) OnPopup = r.Event<TNotifyEvent>(v);
  else if (SameText(n, "AutoPopup") || SameText(n, "Images") || SameText(n, "Alignment")) {}
  else return TComponent::SetProperty(r, n, v);
  return true;
}

void TPopupMenu::AdoptChild(TComponent* child) {
  if (auto* i = dynamic_cast<TMenuItem*>(child)) items_->Add(i);
}

namespace {
struct KeyName { Word key; const char* name; };
const KeyName kKeyNames[] = {
    {VK_BACK, "BkSp"}, {VK_TAB, "Tab"}, {VK_RETURN, "Enter"}, {VK_ESCAPE, "Esc"}, {VK_SPACE, "Space"},
    {VK_PRIOR, "PgUp"}, {VK_NEXT, "PgDn"}, {VK_END, "End"}, {VK_HOME, "Home"}, {VK_LEFT, "Left"},
    {VK_UP, "Up"}, {VK_RIGHT, "Right"}, {VK_DOWN, "Down"}, {VK_INSERT, "Ins"}, {VK_DELETE, "Del"}};
}  // namespace

std::string ShortCutToText(TShortCut sc) {
  if (!sc) return {};
  std::string s;
  if (sc & scShift) s += "Shift+";
  if (sc & scCtrl) s += "Ctrl+";
  if (sc & scAlt) s += "Alt+";
  // The low byte is the key. With scCtrl and 'S' the prefix is "Ctrl+" and the result "Ctrl+S"; a
  // key that has no name here comes out as "#" and its decimal code.
  Word key = sc & 0xFF;
  for (auto& k : kKeyNames)
    if (k.key == key) return s + k.name;
  if (key >= VK_F1 && key <= VK_F12) return s + "F" + std::to_string(key - VK_F1 + 1);
  if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z')) return s + static_cast<char>(key);
  return s + "#" + std::to_string(key);
}

// Strips modifier prefixes in whatever order they come, then reads the rest as one key; text that
// names no key gives 0. "ctrl+shift+f5" sets both bits, leaves "f5" and yields VK_F1 + 4.
TShortCut TextToShortCut(std::string_view text) {
  Word mods = 0;
  std::string t(text);
  for (;;) {
    // The size tests are strict, so a prefix is only cut when at least one character remains to
    // name the key.
    if (t.size() > 6 && SameText(t.substr(0, 6), "Shift+")) { mods |= scShift; t = t.substr(6); }
    else if (t.size() > 5 && SameText(t.substr(0, 5), "Ctrl+")) { mods |= scCtrl; t = t.substr(5); }
    else if (t.size() > 4 && SameText(t.substr(0, 4), "Alt+")) { mods |= scAlt; t = t.substr(4); }
    else break;
  }
  for (auto& k : kKeyNames)
    if (SameText(k.name, t)) return static_cast<TShortCut>(mods | k.key);
  if (SameText(t, "Escape")) return static_cast<TShortCut>(mods | VK_ESCAPE);
  if (SameText(t, "Return")) return static_cast<TShortCut>(mods | VK_RETURN);
  // A lone "F" is too short for this branch and is read as the letter below. A bad number becomes
  // 0 and fails the range test.
  if (t.size() >= 2 && (t[0] == 'F' || t[0] == 'f')) {
    int n = StrToIntDef(t.substr(1), 0);
    if (n >= 1 && n <= 12) return static_cast<TShortCut>(mods | (VK_F1 + n - 1));
  }
  if (t.size() == 1 && std::isalnum(static_cast<unsigned char>(t[0])))
    return static_cast<TShortCut>(mods | std::toupper(static_cast<unsigned char>(t[0])));
  return 0;
}

}  // namespace korva

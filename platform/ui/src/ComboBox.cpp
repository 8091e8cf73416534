// Combo boxes and their drop-down list.
#include "ui/ComboBox.h"
#include <cairo.h>
#include <algorithm>
#include <utility>
#include "ui/ScrollBar.h"
#include "rtl/SysUtils.h"
#include "ui/Application.h"
#include "ui/Form.h"
#include "ui/Reader.h"

namespace korva {

// Implements a combo box whose closed part shows one item and whose list is a separate control
// laid over the form. The base class works through ItemCount, ItemText and Choose, so a string
// list and a data view can both feed it. SetDroppedDown opens the list, the keys and the mouse
// move its highlight, and CloseList takes it down and passes the highlighted index to Choose if it
// was accepted. list_ is set only while the list is open, whereas listCtl_ keeps the control for
// the next use. The lookup variant remembers a key value and finds its row again whenever the view
// reports a change.
KORVA_REGISTER_CLASS(TCustomComboBox, TWinControl, [](auto&) {})
KORVA_REGISTER_CLASS(TComboBox, TCustomComboBox, [](auto& c) { c.Creatable(); })
KORVA_REGISTER_CLASS(TDBLookupComboBox, TCustomComboBox, [](auto& c) { c.Creatable(); })

// The dropped-down list: items, the one under the mouse highlighted, and a
// scroll bar (and the wheel) when there are more items than rows.
class TDropDownList : public TCustomControl {
public:
  // The form owns the list, not the combo, so either may be destroyed first; the combo keeps track
  // through FreeNotification.
  explicit TDropDownList(TCustomComboBox* combo) : TCustomControl(combo->Form()), combo_(combo) {
    SetVisible(false);
    bar_.OnScroll = [this](int top) { top_ = top; Invalidate(); };
  }
  // Starts at the chosen item, or at item 0 when nothing is chosen, and scrolls just far enough to
  // show it.
  void Reset() { top_ = 0; hot_ = std::max(0, combo_->ItemIndex()); EnsureVisible(); }
  int RowHeight() const { return TextHeightOf(combo_->Font()) + 2; }
  int Rows() const { return std::max(1, combo_->DropDownCount); }
  int Hot() const { return hot_; }
  int TopItem() const { return top_; }
  const TScrollBarPart& Bar() const { return bar_; }
  void SetHot(int i) { hot_ = std::clamp(i, 0, std::max(0, combo_->ItemCount() - 1)); EnsureVisible(); Invalidate(); }
  // Moves top_ by the least that brings hot_ into view: with 8 rows, top_ 0 and hot_ 10, top_
  // becomes 3 and items 3 to 10 show.
  void EnsureVisible() {
    if (hot_ < top_) top_ = hot_;
    if (hot_ >= top_ + Rows()) top_ = hot_ - Rows() + 1;
    if (top_ < 0) top_ = 0;
  }
  // The bar holds copies of the list's state, so this must run before the bar is hit-tested,
  // painted or asked whether it is visible. Empty bounds stand for no bar when all items fit.
  void SyncBar() {
    const bool more = combo_->ItemCount() > Rows();
    bar_.Bounds = more ? Rect(Width() - 1 - TScrollBarPart::kSize, 1, Width() - 1, Height() - 1) : TRect{};
    bar_.Range = combo_->ItemCount();
    bar_.Page = Rows();
    bar_.Position = top_;
  }
  // The 1 is the frame at the top: with rows 15 high and top_ 3, y 31 gives item 5. The result can
  // lie outside the items, so callers check it.
  int ItemAt(int y) const { return top_ + (y - 1) / RowHeight(); }
  void MouseDown(TMouseButton b, TShiftState s, int x, int y) override {
    SyncBar();
    onBar_ = bar_.MouseDown(x, y);
  }
  void MouseMove(TShiftState s, int x, int y) override {
    // While a press that began on the bar lasts, every move belongs to the bar, even when the
    // mouse strays over the rows.
    if (onBar_) { bar_.MouseMove(x, y); return; }
    int i = ItemAt(y);
    if (i >= 0 && i < combo_->ItemCount() && i != hot_ && !bar_.Bounds.Contains(x, y)) { hot_ = i; Invalidate(); }
  }
  void MouseUp(TMouseButton b, TShiftState s, int x, int y) override {
    bar_.MouseUp();
    // The release that ends a drag on the bar must not pick the item under it. The flag is cleared
    // in the same step.
    if (std::exchange(onBar_, false)) return;
    if (b != TMouseButton::mbLeft || !ClientRect().Contains(x, y)) return;
    int i = ItemAt(y);
    // hot_ has to be set first, because CloseList reads the choice from it.
    if (i >= 0 && i < combo_->ItemCount()) { hot_ = i; combo_->CloseList(true); }
  }
  bool MouseWheel(int steps, TShiftState) override {
    // The wheel scrolls without moving the highlight. With 20 items and 8 rows top_ stays within 0
    // to 12; with fewer items than rows it stays 0.
    top_ = std::clamp(top_ - steps, 0, std::max(0, combo_->ItemCount() - Rows()));
    Invalidate();
    return true;
  }
  void Paint(TCanvas& c) override {
    SyncBar();
    TRect r = ClientRect();
    c.FillRect(r, clWindow);
    c.FrameRect(r, clWindowFrame);
    int rh = RowHeight();
    const int right = bar_.Visible() ? bar_.Bounds.Left : r.Right - 1;
    for (int k = 0; k < Rows() && top_ + k < combo_->ItemCount(); ++k) {
      int i = top_ + k;
      TRect row = Rect(1, 1 + k * rh, right, 1 + (k + 1) * rh);
      c.Font = combo_->Font();
      if (i == hot_) { c.FillRect(row, clHighlight); c.Font.Color = clHighlightText; }
      c.DrawText(Rect(row.Left + 2, row.Top, row.Right - 2, row.Bottom), combo_->ItemText(i), TCanvas::tfVCenter);
    }
    bar_.Paint(c);
  }
private:
  TCustomComboBox* combo_;
  TScrollBarPart bar_;
  int hot_ = 0;
  int top_ = 0;
  bool onBar_ = false;
};

TCustomComboBox::TCustomComboBox(TComponent* owner) : TWinControl(owner) {
  TabStop = true;
  SetColor(clWindow);
  SetBounds(0, 0, 145, 21);
}

TCustomComboBox::~TCustomComboBox() {
  // An open overlay has to come down before its control is deleted. If the form freed the list
  // earlier, Notification has already nulled both pointers and the delete does nothing.
  if (list_)
    if (TCustomForm* f = Form()) f->CloseOverlay();
  delete listCtl_;
}

void TCustomComboBox::Notification(TComponent* c, TOperation op) {
  TWinControl::Notification(c, op);
  if (op == TOperation::opRemove && c == listCtl_) {
    if (list_ == listCtl_) list_ = nullptr;
    listCtl_ = nullptr;
  }
}

// Sets the index from code: out of range means no selection, and no event fires. Choose is the
// counterpart for user actions.
void TCustomComboBox::SetItemIndex(int i) {
  if (i < -1 || i >= ItemCount()) i = -1;
  index_ = i;
  Invalidate();
}

void TCustomComboBox::Choose(int i) {
  if (i < 0 || i >= ItemCount()) return;
  bool changed = i != index_;
  index_ = i;
  Invalidate();
  // OnSelect fires on every pick, even of the current item; OnChange fires only if the index
  // moved. index_ is already new when either runs.
  if (OnSelect) OnSelect(this);
  if (changed && OnChange) OnChange(this);
}

void TCustomComboBox::SetDroppedDown(bool v) {
  TCustomForm* f = Form();
  if (!f || v == DroppedDown()) return;
  if (!v) { CloseList(false); return; }
  // Runs before the items are counted and the height is worked out, so a handler can still fill
  // the list.
  if (OnDropDown) OnDropDown(this);
  // One list per combo, owned by the form and kept hidden between uses.
  if (!listCtl_) {
    listCtl_ = new TDropDownList(this);
    FreeNotification(listCtl_);
  }
  TDropDownList* list = listCtl_;
  list->Reset();
  // With DropDownCount 8, 3 items give 3 rows, 20 give 8, and an empty list still gets one blank
  // row.
  int rows = std::clamp(ItemCount(), 1, std::max(1, DropDownCount));
  TPoint o = FormOrigin();
  int h = rows * list->RowHeight() + 2;
  const int top = f->OverlayTop(Rect(o.X, o.Y, o.X + Width(), o.Y + Height()), h);
  list->SetBounds(o.X, top, Width(), h);
  list_ = list;
  // Closed from outside (a click elsewhere): nothing is chosen.
  f->ShowOverlay(list, [this, list] {
    // CloseList nulls list_ before it closes the overlay, so this test keeps OnCloseUp from firing
    // twice for one closing.
    if (list_ != list) return;
    list_ = nullptr;
    if (OnCloseUp) OnCloseUp(this);
  });
}

int TCustomComboBox::DropDownTopItem() const { return list_ ? list_->TopItem() : -1; }

bool TCustomComboBox::DropDownScrolls() const {
  if (!list_) return false;
  // The bar is otherwise brought up to date only by painting or a mouse press, so its state could
  // lag behind the items here.
  list_->SyncBar();
  return list_->Bar().Visible();
}

// The highlight is read and list_ cleared before the overlay goes. Choose comes last, so OnCloseUp
// fires ahead of OnSelect and OnChange, and their handlers find the list closed.
void TCustomComboBox::CloseList(bool accept) {
  TDropDownList* list = list_;
  if (!list) return;
  int hot = list->Hot();
  list_ = nullptr;
  if (TCustomForm* f = Form()) f->CloseOverlay();
  if (OnCloseUp) OnCloseUp(this);
  if (accept) Choose(hot);
}

bool TCustomComboBox::WantsKey(Word key, TShiftState shift) const {
  // Enter and Escape are claimed only while the list is open; otherwise the combo leaves them to
  // others.
  if (DroppedDown() && (key == VK_RETURN || key == VK_ESCAPE)) return true;
  return key == VK_UP || key == VK_DOWN || key == VK_HOME || key == VK_END || key == VK_PRIOR || key == VK_NEXT;
}

void TCustomComboBox::KeyDown(Word& key, TShiftState shift) {
  TWinControl::KeyDown(key, shift);
  // A handler that zeroed the key has consumed it.
  if (!key) return;
  if ((key == VK_DOWN && (shift & ssAlt)) || key == VK_F4) {
    SetDroppedDown(!DroppedDown());
    key = 0;
    return;
  }
  // With the list open, keys move only the highlight and nothing is chosen until Enter; SetHot
  // clamps, so overshooting the ends is harmless. With it closed, each key below chooses at once
  // and fires the events.
  if (list_) {
    switch (key) {
      case VK_UP: list_->SetHot(list_->Hot() - 1); break;
      case VK_DOWN: list_->SetHot(list_->Hot() + 1); break;
      case VK_HOME: list_->SetHot(0); break;
      case VK_END: list_->SetHot(ItemCount() - 1); break;
      case VK_PRIOR: list_->SetHot(list_->Hot() - DropDownCount); break;
      case VK_NEXT: list_->SetHot(list_->Hot() + DropDownCount); break;
      case VK_RETURN: CloseList(true); break;
      case VK_ESCAPE: CloseList(false); break;
      default: return;
    }
    key = 0;
    return;
  }
  int n = ItemCount();
  if (n == 0) return;
  switch (key) {
    // With nothing chosen index_ is -1, and both Up and Down then land on item 0.
    case VK_UP: case VK_LEFT: Choose(std::max(0, index_ - 1)); break;
    case VK_DOWN: case VK_RIGHT: Choose(std::min(n - 1, index_ + 1)); break;
    case VK_HOME: Choose(0); break;
    case VK_END: Choose(n - 1); break;
    case VK_PRIOR: Choose(std::max(0, index_ - DropDownCount)); break;
    case VK_NEXT: Choose(std::min(n - 1, index_ + DropDownCount)); break;
    default: break;
  }
}

void TCustomComboBox::KeyPress(char32_t& key) {
  TWinControl::KeyPress(key);
  if (key < 32) return;
  // A letter picks the next item that starts with it.
  char32_t want = UnicodeUpper(key);
  int n = ItemCount();
  // Starts after the current item, wraps, and tries the current one last: with 5 items and index_
  // 3 the order is 4, 0, 1, 2, 3. With index_ -1 it starts at 0.
  for (int k = 1; k <= n; ++k) {
    int i = (std::max(index_, -1) + k) % n;
    std::u32string t = Utf8ToUtf32(ItemText(i));
    if (!t.empty() && UnicodeUpper(t[0]) == want) {
      if (list_) list_->SetHot(i);
      else Choose(i);
      return;
    }
  }
}

void TCustomComboBox::MouseDown(TMouseButton b, TShiftState s, int x, int y) {
  TWinControl::MouseDown(b, s, x, y);
  // The second press of a double click is left out, or it would undo what the first one did.
  if (b == TMouseButton::mbLeft && !(s & ssDouble)) SetDroppedDown(!DroppedDown());
}

void TCustomComboBox::DoExit() {
  if (list_) CloseList(false);
  TWinControl::DoExit();
}

// Picks an item the way a user would, through focus, drop-down and accept, so the same events
// fire. Exact text wins over position: "2" means an item reading 2 if there is one, otherwise the
// third item. False means that nothing matched.
bool TCustomComboBox::UserPickItem(const std::string& item) {
  int i = -1, n;
  for (int k = 0; k < ItemCount(); ++k)
    if (ItemText(k) == item) { i = k; break; }
  if (i < 0 && TryStrToInt(item, n) && n >= 0 && n < ItemCount()) i = n;
  if (i < 0) return false;
  if (!Focused() && CanFocus()) SetFocus();
  if (!Focused()) return true;  // an exit check elsewhere kept the focus
  SetDroppedDown(true);
  if (list_) list_->SetHot(i);
  CloseList(true);
  return true;
}

void TCustomComboBox::Paint(TCanvas& c) {
  TRect r = ClientRect();
  bool enabled = EnabledInChain();
  c.FillRect(r, enabled ? EffectiveColor() : clBtnFace);
  c.Sunken(r);
  // The drop button.
  TRect b = Rect(r.Right - 2 - 16, r.Top + 2, r.Right - 2, r.Bottom - 2);
  c.FillRect(b, clBtnFace);
  if (DroppedDown()) c.FrameRect(b, clBtnShadow);
  else c.Raised(b);
  cairo_t* cr = c.Handle();
  RGBColor k = ColorToRGB(enabled ? clBtnText : clGrayText);
  cairo_set_source_rgb(cr, k.r, k.g, k.b);
  // The arrow is centred on the button: at 145 by 21 the button is (127, 2, 143, 19) and the
  // centre (135, 10.5).
  double cx = b.Left + b.Width() / 2.0, cy = b.Top + b.Height() / 2.0;
  cairo_move_to(cr, cx - 3.5, cy - 1.5);
  cairo_line_to(cr, cx + 3.5, cy - 1.5);
  cairo_line_to(cr, cx, cy + 2);
  cairo_close_path(cr);
  cairo_fill(cr);
  // The text; focused, it stands selected.
  TRect t = Rect(r.Left + 3, r.Top + 3, b.Left - 1, r.Bottom - 3);
  c.Font = Font();
  if (!enabled) c.Font.Color = clGrayText;
  if (Focused() && !DroppedDown()) {
    c.FillRect(t, clHighlight);
    c.Font.Color = clHighlightText;
  }
  c.DrawText(Rect(t.Left + 1, t.Top, t.Right, t.Bottom), ShownText(), TCanvas::tfVCenter | TCanvas::tfEllipsis);
  if (Focused() && !DroppedDown()) c.DrawFocusRect(t);
}

bool TCustomComboBox::SetProperty(TReader& r, const std::string& n, const DfmValue& v) {
  // ItemIndex is stored unchecked because the items may not have been read yet; SetItemIndex would
  // turn it into -1.
  if (SameText(n, "DropDownCount")) DropDownCount = std::max(1, r.Int32(v));
  else if (SameText(n, "ItemIndex")) index_ = r.Int32(v);
  else if (SameText(n, "OnChange")) OnChange = r.Event<TNotifyEvent>(v);
  else if (SameText(n, "OnSelect")) OnSelect = r.Event<TNotifyEvent>(v);
  else if (SameText(n, "OnDropDown")) OnDropDown = r.Event<TNotifyEvent>(v);
  else if (SameText(n, "OnCloseUp")) OnCloseUp = r.Event<TNotifyEvent>(v);
  else if (SameText(n, "ItemHeight") || SameText(n, "Sorted") || SameText(n, "AutoComplete") ||
           SameText(n, "AutoDropDown") || SameText(n, "CharCase") || SameText(n, "MaxLength"))
    {}
  else return TWinControl::SetProperty(r, n, v);
  return true;
}

bool TComboBox::SetProperty(TReader& r, const std::string& n, const DfmValue& v) {
  if (SameText(n, "Items.Strings")) r.Strings(v, Items);
  else if (SameText(n, "Style"))
    Style = r.Enum<TComboBoxStyle>(v, {{"csDropDown", TComboBoxStyle::csDropDown}, {"csSimple", TComboBoxStyle::csSimple},
                                       {"csDropDownList", TComboBoxStyle::csDropDownList},
                                       {"csOwnerDrawFixed", TComboBoxStyle::csOwnerDrawFixed},
                                       {"csOwnerDrawVariable", TComboBoxStyle::csOwnerDrawVariable}});
  else if (SameText(n, "Text")) {
    std::string t = r.Str(v);
    index_ = Items.IndexOf(t);
  }
  else return TCustomComboBox::SetProperty(r, n, v);
  return true;
}

void TComboBox::Loaded() {
  TCustomComboBox::Loaded();
  // Now that the items are in, an index beyond the last one can be dropped.
  if (index_ >= Items.Count()) index_ = -1;
}

// ---- lookup combo ----

TDBLookupComboBox::~TDBLookupComboBox() {
  // The subscribed callbacks capture this, so they must not outlive the combo.
  if (view_ && sub_) view_->Unsubscribe(sub_);
}

// Leaves the old view before joining the new one, so at most one subscription is held. The second
// callback forgets the view and sub_ without unsubscribing, which keeps later code from touching
// either. A null view empties the combo.
void TDBLookupComboBox::SetListView(TDataView* v) {
  if (view_ && sub_) view_->Unsubscribe(sub_);
  view_ = v;
  sub_ = v ? v->Subscribe([this] { Sync(); }, [this] { view_ = nullptr; sub_ = 0; index_ = -1; Invalidate(); }) : 0;
  Sync();
}

void TDBLookupComboBox::SetListSource(TComponent* source) {
  source_ = source;
  if (source) FreeNotification(source);
  auto* p = dynamic_cast<IDataViewProvider*>(source);
  SetListView(p ? p->DataView() : nullptr);
}

void TDBLookupComboBox::Notification(TComponent* c, TOperation op) {
  TCustomComboBox::Notification(c, op);
  if (op == TOperation::opRemove && c == source_) {
    source_ = nullptr;
    if (view_ && sub_) view_->Unsubscribe(sub_);
    view_ = nullptr;
    sub_ = 0;
  }
}

// Counts by probing rows from 0 until one is missing, so a call costs one probe per row. An
// inactive view counts as empty.
int TDBLookupComboBox::ItemCount() const {
  if (!view_ || !view_->Active()) return 0;
  int n = 0;
  while (view_->HasRow(n)) ++n;
  return n;
}

std::string TDBLookupComboBox::ItemText(int i) const {
  int f = view_ ? view_->FieldIndex(ListField) : -1;
  return f >= 0 ? view_->DisplayText(i, f) : std::string();
}

// Derives index_ from key_. Keys are compared as text, so their variant types need not agree, and
// the first match wins. Without a match index_ is -1 but key_ stays, so a later change in the view
// can still find the row.
void TDBLookupComboBox::Sync() {
  index_ = -1;
  int kf = view_ && view_->Active() ? view_->FieldIndex(KeyField) : -1;
  if (kf >= 0 && !key_.IsNullOrEmpty()) {
    for (int i = 0; view_->HasRow(i); ++i) {
      Variant k = view_->Value(i, kf);
      if (!k.IsNullOrEmpty() && k.ToString() == key_.ToString()) { index_ = i; break; }
    }
  }
  Invalidate();
}

void TDBLookupComboBox::SetKeyValue(const Variant& v) {
  key_ = v;
  Sync();
}

// Replaces the inherited version because key_ has to follow the row; it is set before the events
// so that handlers see the new value. Without a view or key field nothing can be chosen.
void TDBLookupComboBox::Choose(int i) {
  int kf = view_ ? view_->FieldIndex(KeyField) : -1;
  if (kf < 0 || i < 0 || !view_->HasRow(i)) return;
  bool changed = i != index_;
  key_ = view_->Value(i, kf);
  index_ = i;
  Invalidate();
  if (OnSelect) OnSelect(this);
  if (changed && OnChange) OnChange(this);
  if (changed && OnClick) OnClick(this);
}

bool TDBLookupComboBox::SetProperty(TReader& r, const std::string& n, const DfmValue& v) {
  if (SameText(n, "KeyField")) KeyField = r.Str(v);
  else if (SameText(n, "ListField")) ListField = r.Str(v);
  else if (SameText(n, "ListSource"))
    r.Reference(v, [this](TComponent* c) {
      // A null reference passes and clears the source; only a component of the wrong kind is an
      // error.
      if (c && !dynamic_cast<IDataViewProvider*>(c)) throw EReadError(c->Name() + " is not a data source");
      SetListSource(c);
    });
  else if (SameText(n, "KeyValue")) SetKeyValue(v.kind == DfmValue::Kind::String ? Variant(r.Str(v)) : Variant(static_cast<std::int64_t>(r.Int(v))));
  else return TCustomComboBox::SetProperty(r, n, v);
  return true;
}

}  // namespace korva

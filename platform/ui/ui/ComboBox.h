// Combo boxes with a drop-down list (no typing): TComboBox over its Items,
// and TDBLookupComboBox over a data view (a key field and a list field; the
// key value is kept even when no row has it). The list drops down as an
// overlay of the form, so it paints and clicks like the rest.
#pragma once
#include "rtl/StringList.h"
#include "rtl/Variant.h"
#include "ui/Control.h"
#include "ui/DataView.h"

namespace korva {

class TDropDownList;

class TCustomComboBox : public TWinControl {
  KORVA_CLASS(TCustomComboBox)
public:
  explicit TCustomComboBox(TComponent* owner);
  ~TCustomComboBox() override;

  virtual int ItemCount() const = 0;
  virtual std::string ItemText(int i) const = 0;
  int ItemIndex() const { return index_; }
  // By program: no change event.
  void SetItemIndex(int i);
  int DropDownCount = 8;
  bool DroppedDown() const { return list_ != nullptr; }
  void SetDroppedDown(bool v);
  // The open list: its first item shown, and whether it has a scroll bar.
  int DropDownTopItem() const;
  bool DropDownScrolls() const;

  TNotifyEvent OnChange;
  TNotifyEvent OnSelect;
  TNotifyEvent OnDropDown;
  TNotifyEvent OnCloseUp;

  void KeyDown(Word& key, TShiftState shift) override;
  void KeyPress(char32_t& key) override;
  bool WantsKey(Word key, TShiftState shift) const override;
  void MouseDown(TMouseButton b, TShiftState s, int x, int y) override;
  void DoExit() override;
  bool FocusOnClick() const override { return true; }
  void Paint(TCanvas& canvas) override;
  bool UserPickItem(const std::string& item) override;
  bool SetProperty(TReader& r, const std::string& name, const DfmValue& v) override;

protected:
  void Notification(TComponent* c, TOperation op) override;
  // A user's choice: the index changes and the events fire.
  virtual void Choose(int i);
  virtual std::string ShownText() const { return index_ >= 0 && index_ < ItemCount() ? ItemText(index_) : std::string(); }
  int index_ = -1;

private:
  friend class TDropDownList;
  void CloseList(bool accept);
  TDropDownList* list_ = nullptr;      // while dropped down
  TDropDownList* listCtl_ = nullptr;   // kept between drops
};

enum class TComboBoxStyle { csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable };

class TComboBox : public TCustomComboBox {
  KORVA_CLASS(TComboBox)
public:
  explicit TComboBox(TComponent* owner) : TCustomComboBox(owner) {}
  TStringList Items;
  TComboBoxStyle Style = TComboBoxStyle::csDropDown;
  int ItemCount() const override { return Items.Count(); }
  std::string ItemText(int i) const override { return Items[i]; }
  bool SetProperty(TReader& r, const std::string& name, const DfmValue& v) override;
  void Loaded() override;
};

class TDBLookupComboBox : public TCustomComboBox {
  KORVA_CLASS(TDBLookupComboBox)
public:
  explicit TDBLookupComboBox(TComponent* owner) : TCustomComboBox(owner) {}
  ~TDBLookupComboBox() override;
  std::string KeyField;
  std::string ListField;
  TDataView* ListView() const { return view_; }
  void SetListView(TDataView* v);
  void SetListSource(TComponent* source);

  Variant KeyValue() const { return key_; }
  // Shows the row with this key; with no such row the text is empty and
  // the key is kept all the same.
  void SetKeyValue(const Variant& v);

  int ItemCount() const override;
  std::string ItemText(int i) const override;
  bool SetProperty(TReader& r, const std::string& name, const DfmValue& v) override;

protected:
  void Choose(int i) override;
  void Notification(TComponent* c, TOperation op) override;

private:
  void Sync();
  TDataView* view_ = nullptr;
  TComponent* source_ = nullptr;
  int sub_ = 0;
  Variant key_ = Variant::Null();
};

}  // namespace korva

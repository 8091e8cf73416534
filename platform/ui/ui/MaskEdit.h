// TMaskEdit: an edit with an optional input mask ("!99/99/0000;1;_": slots
// for digits, letters or any character, fixed literals, the blank shown in
// empty slots) and character case. Without a mask it is a plain edit.
// TDateEdit: a masked dd/mm/yyyy edit with a calendar that drops down.
#pragma once
#include <string>
#include "rtl/DateTime.h"
#include "ui/Edit.h"

namespace korva {

class TMaskEdit : public TCustomEdit {
  KORVA_CLASS(TMaskEdit)
public:
  explicit TMaskEdit(TComponent* owner) : TCustomEdit(owner) {}
  const std::string& EditMask() const { return mask_; }
  void SetEditMask(const std::string& mask);
  bool IsMasked() const { return !slots_.empty(); }
  // The text without literals and blanks (what was typed).
  std::string UnmaskedText() const;
  bool MaskFilled() const;
  bool MaskEmpty() const;

  void KeyDown(Word& key, TShiftState shift) override;
  void KeyPress(char32_t& key) override;
  bool SetProperty(TReader& r, const std::string& name, const DfmValue& v) override;

protected:
  struct Slot { char kind; bool literal; char32_t ch; };  // kind: 0 9 L l A a C c #
  bool Fits(const Slot& s, char32_t c) const;
  void Rebuild();
  int NextSlot(int from, int step) const;
  std::vector<Slot> slots_;
  char32_t blank_ = U'_';
  std::string mask_;
};

class TCalendarPopup;

class TDateEdit : public TMaskEdit {
  KORVA_CLASS(TDateEdit)
public:
  explicit TDateEdit(TComponent* owner);
  ~TDateEdit() override;
  // 0 when empty.
  TDateTime Date() const;
  void SetDate(TDateTime d);
  bool DroppedDown() const { return dropped_; }
  void SetDroppedDown(bool v);
  TNotifyEvent OnDateChange;

  void KeyDown(Word& key, TShiftState shift) override;
  bool WantsKey(Word key, TShiftState shift) const override;
  void MouseDown(TMouseButton b, TShiftState s, int x, int y) override;
  void DoExit() override;
  void Paint(TCanvas& canvas) override;
  bool UserPickItem(const std::string& item) override;
  bool SetProperty(TReader& r, const std::string& name, const DfmValue& v) override;

protected:
  void Notification(TComponent* c, TOperation op) override;

private:
  friend class TCalendarPopup;
  void Picked(TDateTime d);
  TCalendarPopup* calendar_ = nullptr;
  bool dropped_ = false;
};

}  // namespace korva

// Change notification around a plain string list.
#include "db/NotifyStrings.h"

namespace korva::db {

template <typename Fn>
void TNotifyStrings::Change(Fn fn) {
  // A handler can veto by throwing, because fn has not run yet. Inside a batch this is skipped, as
  // BeginUpdate has already asked.
  if (OnChanging && updating_ == 0) OnChanging();
  fn();
  if (updating_ > 0) {
    changedWhileUpdating_ = true;
    return;
  }
  if (OnChange) OnChange();
}

void TNotifyStrings::Put(int i, std::string s) {
  (void)list_[i];  // range check before announcing a change
  Change([&] { list_.Put(i, std::move(s)); });
}
int TNotifyStrings::Add(std::string s) {
  int r = 0;
  Change([&] { r = list_.Add(std::move(s)); });
  return r;
}
void TNotifyStrings::Insert(int index, std::string s) {
  // An index equal to Count() is valid and appends.
  if (index < 0 || index > list_.Count()) list_.Insert(index, s);  // raises the list's range error
  Change([&] { list_.Insert(index, std::move(s)); });
}
void TNotifyStrings::Delete(int index) {
  (void)list_[index];
  Change([&] { list_.Delete(index); });
}
void TNotifyStrings::Clear() { Change([&] { list_.Clear(); }); }
void TNotifyStrings::SetText(std::string_view text) { Change([&] { list_.SetText(text); }); }
void TNotifyStrings::Assign(const TStringList& other) { Change([&] { list_.Assign(other); }); }
void TNotifyStrings::AddStrings(const TStringList& other) { Change([&] { list_.AddStrings(other); }); }
void TNotifyStrings::SetValue(std::string_view name, std::string_view value) {
  Change([&] { list_.SetValue(name, value); });
}

void TNotifyStrings::BeginUpdate() {
  if (updating_ == 0) {
    // Asked before the counter goes up, so a veto leaves no batch open and needs no EndUpdate.
    // Nested calls only count.
    if (OnChanging) OnChanging();
    changedWhileUpdating_ = false;
  }
  ++updating_;
}

void TNotifyStrings::EndUpdate() {
  if (updating_ == 0) return;
  // Two nested BeginUpdate calls, three Adds and two EndUpdate calls give one OnChanging and one
  // OnChange. A batch without changes ends without OnChange.
  if (--updating_ == 0 && changedWhileUpdating_) {
    // Reset before the call, so a handler may start a batch of its own.
    changedWhileUpdating_ = false;
    if (OnChange) OnChange();
  }
}

}  // namespace korva::db

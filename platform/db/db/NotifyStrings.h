// A list of text lines that tells its owner before and after every change:
// a query's SQL (a change closes the query and re-reads its parameters) and
// a database's parameter list (which may not change while connected).
#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "rtl/StringList.h"

namespace korva::db {

class TNotifyStrings {
public:
  std::function<void()> OnChanging;  // may raise to refuse the change
  std::function<void()> OnChange;

  int Count() const { return list_.Count(); }
  const std::string& operator[](int i) const { return list_[i]; }
  const std::string& Strings(int i) const { return list_[i]; }
  void Put(int i, std::string s);
  int Add(std::string s);
  void Insert(int index, std::string s);
  void Delete(int index);
  void Clear();
  std::string Text() const { return list_.Text(); }
  void SetText(std::string_view text);
  void Assign(const TStringList& other);
  void Assign(const TNotifyStrings& other) { Assign(other.list_); }
  void AddStrings(const TStringList& other);
  int IndexOf(std::string_view s) const { return list_.IndexOf(s); }

  // name=value access (names ignore case, the first "=" splits).
  std::string Names(int i) const { return list_.Names(i); }
  std::string ValueFromIndex(int i) const { return list_.ValueFromIndex(i); }
  int IndexOfName(std::string_view name) const { return list_.IndexOfName(name); }
  std::string Values(std::string_view name) const { return list_.Values(name); }
  void SetValue(std::string_view name, std::string_view value);

  // Several changes reported as one.
  void BeginUpdate();
  void EndUpdate();

  const TStringList& List() const { return list_; }
  auto begin() const { return list_.begin(); }
  auto end() const { return list_.end(); }

private:
  template <typename Fn> void Change(Fn fn);
  TStringList list_;
  int updating_ = 0;
  bool changedWhileUpdating_ = false;
};

}  // namespace korva::db

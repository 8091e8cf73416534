// TStringList: an ordered list of text lines with name=value access.
// Text puts CR LF after every line; Values[name] ignores case and the first
// "=" of a line splits name and value.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace korva {

class TStringList {
public:
  TStringList() = default;
  explicit TStringList(std::string_view text) { SetText(text); }

  int Count() const { return static_cast<int>(items_.size()); }
  const std::string& operator[](int i) const;      // EListError when out of range
  std::string& operator[](int i);
  const std::string& Strings(int i) const { return (*this)[i]; }
  void Put(int i, std::string s) { (*this)[i] = std::move(s); }

  int Add(std::string s);
  void Insert(int index, std::string s);           // 0..Count
  void Delete(int index);
  void Clear() { items_.clear(); }
  void Assign(const TStringList& other) { items_ = other.items_; }
  void AddStrings(const TStringList& other);
  int IndexOf(std::string_view s) const;           // ignoring case, -1 when absent
  bool Empty() const { return items_.empty(); }

  std::string Text() const;                        // CR LF after every line
  void SetText(std::string_view text);             // splits on CR LF, LF or CR
  std::string CommaText() const;
  void SetCommaText(std::string_view text);

  std::string Names(int i) const;                  // text before the first "="
  std::string ValueFromIndex(int i) const;
  int IndexOfName(std::string_view name) const;    // ignoring case
  std::string Values(std::string_view name) const; // "" when absent
  void SetValue(std::string_view name, std::string_view value);  // "" removes the line

  const std::vector<std::string>& Lines() const { return items_; }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

private:
  void Check(int i) const;
  std::vector<std::string> items_;
};

}  // namespace korva

// TStringList: lines, CR LF text and name=value access.
#include "rtl/StringList.h"

#include "rtl/Exceptions.h"
#include "rtl/SysUtils.h"

namespace korva {

// Keeps an ordered list of strings and gives it three outward forms: CR LF text, comma text and
// name=value lines. Text and CommaText build a string from the items, while SetText and
// SetCommaText empty the list first and parse it anew. The name=value calls store nothing extra:
// they search items_ for the first '=' on each call, so an edit made through operator[] shows at
// once. Indexes from callers pass this range check, which throws EListError before items_ is
// touched.
void TStringList::Check(int i) const {
  if (i < 0 || i >= Count()) throw EListError("List index out of bounds (" + std::to_string(i) + ")");
}

const std::string& TStringList::operator[](int i) const {
  Check(i);
  return items_[static_cast<std::size_t>(i)];
}

std::string& TStringList::operator[](int i) {
  Check(i);
  return items_[static_cast<std::size_t>(i)];
}

int TStringList::Add(std::string s) {
  items_.push_back(std::move(s));
  return Count() - 1;
}

// An index equal to Count() is accepted here, unlike in Check, and appends: with 3 items, 3 is
// valid and 4 throws.
void TStringList::Insert(int index, std::string s) {
  if (index < 0 || index > Count()) throw EListError("List index out of bounds (" + std::to_string(index) + ")");
  items_.insert(items_.begin() + index, std::move(s));
}

void TStringList::Delete(int index) {
  Check(index);
  items_.erase(items_.begin() + index);
}

void TStringList::AddStrings(const TStringList& other) {
  items_.insert(items_.end(), other.items_.begin(), other.items_.end());
}

// Ignores case, beyond ASCII too, and returns the first match or -1.
int TStringList::IndexOf(std::string_view s) const {
  for (int i = 0; i < Count(); ++i)
    if (AnsiSameText(items_[static_cast<std::size_t>(i)], s)) return i;
  return -1;
}

std::string TStringList::Text() const {
  std::string out;
  for (const auto& s : items_) {
    out += s;
    out += "\r\n";
  }
  return out;
}

void TStringList::SetText(std::string_view text) {
  items_.clear();
  std::size_t i = 0;
  std::string cur;
  while (i < text.size()) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      items_.push_back(cur);
      cur.clear();
      // CR LF counts as one break, so the LF is skipped here; otherwise "a\r\nb" would give an
      // empty line between a and b.
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      cur += c;
    }
    ++i;
  }
  // Text after the last break becomes an item, but a closing break adds none, so "a\r\n" gives one
  // item and output of Text() reads back unchanged.
  if (!cur.empty()) items_.push_back(cur);
}

std::string TStringList::CommaText() const {
  std::string out;
  for (std::size_t k = 0; k < items_.size(); ++k) {
    if (k) out += ',';
    const std::string& s = items_[k];
    // An empty item needs quotes as well: a list of one empty string becomes "" in quotes, which
    // differs from the empty text of an empty list.
    const bool quote = s.empty() || s.find_first_of(" ,\"") != std::string::npos;
    if (!quote) {
      out += s;
      continue;
    }
    out += '"';
    for (char c : s) {
      if (c == '"') out += '"';
      out += c;
    }
    out += '"';
  }
  return out;
}

void TStringList::SetCommaText(std::string_view text) {
  items_.clear();
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && text[i] == ' ') ++i;
    std::string cur;
    if (i < text.size() && text[i] == '"') {
      ++i;
      while (i < text.size()) {
        if (text[i] == '"') {
          // A doubled quote inside a quoted item stands for one quote, undoing what CommaText
          // wrote.
          if (i + 1 < text.size() && text[i + 1] == '"') {
            cur += '"';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        cur += text[i++];
      }
      while (i < text.size() && text[i] != ',' && text[i] != ' ') ++i;
    } else {
      while (i < text.size() && text[i] != ',' && text[i] != ' ') cur += text[i++];
    }
    items_.push_back(cur);
    while (i < text.size() && text[i] == ' ') ++i;
    if (i < text.size() && text[i] == ',') ++i;
  }
}

std::string TStringList::Names(int i) const {
  const std::string& s = (*this)[i];
  const std::size_t p = s.find('=');
  return p == std::string::npos ? std::string() : s.substr(0, p);
}

std::string TStringList::ValueFromIndex(int i) const {
  const std::string& s = (*this)[i];
  const std::size_t p = s.find('=');
  return p == std::string::npos ? std::string() : s.substr(p + 1);
}

int TStringList::IndexOfName(std::string_view name) const {
  for (int i = 0; i < Count(); ++i) {
    const std::string& s = items_[static_cast<std::size_t>(i)];
    const std::size_t p = s.find('=');
    if (p != std::string::npos && AnsiSameText(std::string_view(s).substr(0, p), name)) return i;
  }
  return -1;
}

std::string TStringList::Values(std::string_view name) const {
  const int i = IndexOfName(name);
  return i < 0 ? std::string() : ValueFromIndex(i);
}

// An empty value deletes the first line with this name, so SetValue cannot store "name=".
// Otherwise that line is replaced in place, or a new one goes to the end.
void TStringList::SetValue(std::string_view name, std::string_view value) {
  const int i = IndexOfName(name);
  if (value.empty()) {
    if (i >= 0) Delete(i);
    return;
  }
  std::string line = std::string(name) + "=" + std::string(value);
  if (i >= 0) items_[static_cast<std::size_t>(i)] = std::move(line);
  else items_.push_back(std::move(line));
}

}  // namespace korva

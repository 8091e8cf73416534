// Edits by field: distinct values kept once, a code per record.
#include "db/CachedEdits.h"

#include <cstring>
#include <limits>

#include "rtl/Exceptions.h"

namespace korva::db {

namespace {

// Two values share a code only when they are the same type and value: an
// integer 1 and a text "1" read back as what they were given.
std::string Key(const Variant& v) {
  // The leading type byte keeps equal payloads of different types apart; for Empty and Null it is
  // the whole key.
  std::string key(1, static_cast<char>(v.Type()));
  auto bits = [&key](auto x) {
    char b[sizeof x];
    std::memcpy(b, &x, sizeof x);
    key.append(b, sizeof x);
  };
  switch (v.Type()) {
    case VarType::Empty:
    case VarType::Null: break;
    case VarType::Integer: bits(v.ToInt64()); break;
    case VarType::Boolean: key.push_back(v.ToBool() ? '1' : '0'); break;
    case VarType::Float: bits(v.ToFloat()); break;
    case VarType::DateTime: bits(v.ToDateTime()); break;
    case VarType::String: key += v.ToString(); break;
    case VarType::Bytes: key.append(reinterpret_cast<const char*>(v.AsBytes().data()), v.AsBytes().size()); break;
  }
  return key;
}

bool Same(const Variant& a, const Variant& b) { return a.Type() == b.Type() && a == b; }

}  // namespace

void TCachedEdits::Clear() {
  columns_.clear();
  any_ = false;
}

// A code is the value's place in values counted from 1: the first different value gets code 1 and
// sits at values[0]. Code 0 stays free to mean no edit.
std::uint32_t TCachedEdits::Column::CodeOf(const Variant& v) {
  if (lastCode && Same(v, last)) return lastCode;
  auto [it, added] = codes.try_emplace(Key(v), 0);
  if (added) {
    if (values.size() >= std::numeric_limits<std::uint32_t>::max() - 1)
      throw EDatabaseError("Too many different values edited in one field");
    values.push_back(v);
    it->second = static_cast<std::uint32_t>(values.size());
    // At and Put choose the array by this same count, so the limit must change in all three places
    // together.
    if (values.size() == 255) {
      // The codes no longer fit a byte.
      wide.assign(narrow.begin(), narrow.end());
      std::vector<std::uint8_t>().swap(narrow);
    }
  }
  last = v;
  lastCode = it->second;
  return lastCode;
}

std::uint32_t TCachedEdits::Column::At(std::size_t record) const {
  std::uint32_t own;
  if (!wide.empty() || values.size() >= 255) own = record < wide.size() ? wide[record] : 0;
  else own = record < narrow.size() ? narrow[record] : 0;
  // A record without a code of its own falls back to the one set for the whole field; if that is 0
  // too, the record has no edit.
  return own ? own : all;
}

void TCachedEdits::Column::Put(std::size_t record, std::uint32_t code) {
  if (values.size() >= 255) {
    if (record >= wide.size()) wide.resize(record + 1);
    wide[record] = code;
  } else {
    if (record >= narrow.size()) narrow.resize(record + 1);
    narrow[record] = static_cast<std::uint8_t>(code);
  }
}

// The pointer leads into the column's own list of values, so use or copy it before the next edit.
const Variant* TCachedEdits::Find(std::int64_t recNo, int field) const {
  if (recNo < 1 || field < 0 || static_cast<std::size_t>(field) >= columns_.size()) return nullptr;
  const Column& c = columns_[static_cast<std::size_t>(field)];
  const std::uint32_t code = c.At(static_cast<std::size_t>(recNo - 1));
  return code ? &c.values[code - 1] : nullptr;
}

TCachedEdits::Column& TCachedEdits::ColumnOf(int field) {
  if (static_cast<std::size_t>(field) >= columns_.size()) columns_.resize(static_cast<std::size_t>(field) + 1);
  return columns_[static_cast<std::size_t>(field)];
}

void TCachedEdits::Set(std::int64_t recNo, int field, const Variant& value) {
  if (recNo < 1 || field < 0) return;
  Column& c = ColumnOf(field);
  // CodeOf finishes before Put starts: when value is the 255th different one, the codes have
  // already moved to wide and Put writes there.
  c.Put(static_cast<std::size_t>(recNo - 1), c.CodeOf(value));
  any_ = true;
}

void TCachedEdits::SetAll(int field, const Variant& value) {
  if (field < 0) return;
  Column& c = ColumnOf(field);
  // Earlier edits of single records go with the old column; a later Set can still give one record
  // a value of its own.
  c = Column{};
  c.all = c.CodeOf(value);
  any_ = true;
}

bool TCachedEdits::CoversAll(int field) const {
  return field >= 0 && static_cast<std::size_t>(field) < columns_.size() &&
         columns_[static_cast<std::size_t>(field)].all != 0;
}

// The change runs once per different value, not once per record, so its result must depend on the
// value alone.
void TCachedEdits::ChangeAll(int field, const std::function<Variant(const Variant&)>& change) {
  if (!CoversAll(field)) return;
  Column& c = ColumnOf(field);
  // The codes stay; each stands for its value's new value. Two values may
  // now be the same: new edits take the first code of it.
  std::vector<Variant> changed;
  // Built aside, so a change that raises leaves the column as it was.
  changed.reserve(c.values.size());
  for (const Variant& v : c.values) changed.push_back(change(v));
  c.values = std::move(changed);
  c.codes.clear();
  // If the values of codes 1 and 2 both become X, records with code 2 still read X from values[1],
  // while a new X gets code 1.
  for (std::size_t i = 0; i < c.values.size(); ++i)
    c.codes.try_emplace(Key(c.values[i]), static_cast<std::uint32_t>(i + 1));
  // The remembered value dates from before the change; if kept, setting it again would hand out
  // the code of what it has turned into.
  c.last = Variant();
  c.lastCode = 0;
}

}  // namespace korva::db

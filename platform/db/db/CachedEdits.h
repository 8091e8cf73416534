// The values a dataset with cached updates has been given, by record and
// field, kept in memory until the dataset closes.
//
// Edits go by field: a field's distinct values are kept once each and every
// record holds a one-byte code into them (four bytes once a field has taken
// more than 254 distinct values). An edited field usually takes few values
// - a tick, a flag - so ticking every record of a million costs about a
// megabyte, where a copy of each edited row would cost hundreds. A value
// given to every record at once is kept once for the field, whatever the
// number of records, read or not.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "rtl/Variant.h"

namespace korva::db {

class TCachedEdits {
public:
  void Clear();
  bool Empty() const { return !any_; }
  // The value record `recNo` (from 1) was given for `field`; nullptr when
  // that field of that record was not edited.
  const Variant* Find(std::int64_t recNo, int field) const;
  void Set(std::int64_t recNo, int field, const Variant& value);
  // Every record, read or to be read, has `value` in `field`.
  void SetAll(int field, const Variant& value);
  // Whether every record has a value of its own or of SetAll in `field`.
  bool CoversAll(int field) const;
  // Replaces each value of a covered field by what `change` makes of it,
  // in as many steps as the field has different values.
  void ChangeAll(int field, const std::function<Variant(const Variant&)>& change);

private:
  struct Column {
    std::vector<Variant> values;                           // code c is values[c - 1]; 0 is "not edited"
    std::unordered_map<std::string, std::uint32_t> codes;  // Key(value) -> code
    std::vector<std::uint8_t> narrow;                      // per record while values.size() < 255
    std::vector<std::uint32_t> wide;                       // per record from then on
    std::uint32_t all = 0;                                 // the code of a record without its own
    Variant last;                                          // the value Set was given last, and its code
    std::uint32_t lastCode = 0;
    std::uint32_t CodeOf(const Variant& v);
    std::uint32_t At(std::size_t record) const;
    void Put(std::size_t record, std::uint32_t code);
  };
  std::vector<Column> columns_;
  Column& ColumnOf(int field);
  bool any_ = false;
};

}  // namespace korva::db

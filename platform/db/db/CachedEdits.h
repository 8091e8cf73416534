// The values a dataset with cached updates has been given, by record and
// field, kept in memory until the dataset closes.
//
// Edits go by field: a field's distinct values are kept once each and every
// record holds a one-byte code into them (four bytes once a field has taken
// more than 254 distinct values). An edited field usually takes few values
// - a tick, a flag - so ticking every record of a million costs about a
// megabyte, where a copy of each edited row would cost hundreds.
#pragma once
#include <cstdint>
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

private:
  struct Column {
    std::vector<Variant> values;                           // code c is values[c - 1]; 0 is "not edited"
    std::unordered_map<std::string, std::uint32_t> codes;  // Key(value) -> code
    std::vector<std::uint8_t> narrow;                      // per record while values.size() < 255
    std::vector<std::uint32_t> wide;                       // per record from then on
    Variant last;                                          // the value Set was given last, and its code
    std::uint32_t lastCode = 0;
    std::uint32_t CodeOf(const Variant& v);
    std::uint32_t At(std::size_t record) const;
    void Put(std::size_t record, std::uint32_t code);
  };
  std::vector<Column> columns_;
  bool any_ = false;
};

}  // namespace korva::db

// Field values read through the dataset's current record, converted as the
// platform converts them (null reads as 0 or "" where a plain type is asked).
#include <cmath>
#include <limits>

#include "db/DataSet.h"
#include "db/Fields.h"
#include "rtl/DateTime.h"
#include "rtl/Exceptions.h"
#include "rtl/SysUtils.h"

namespace korva::db {

TField::TField(TDataSet* dataSet, int index, std::string name, TFieldType type, int size)
    : dataSet_(dataSet), index_(index), name_(std::move(name)), type_(type), size_(size) {}

int TField::DisplayWidth() const {
  // An explicit width wins. Otherwise a string field of size 30 gives 30, and one without a size
  // gives 20.
  if (displayWidth_ > 0) return displayWidth_;
  switch (type_) {
    case ftString: return size_ > 0 ? size_ : 20;
    case ftDateTime: return 18;
    case ftInteger: return 11;
    case ftFloat: return 10;
    default: return 10;
  }
}

TAlignment TField::Alignment() const {
  // A separate flag records an explicit choice, so a number field can be set to left alignment and
  // keep it.
  if (alignmentSet_) return alignment_;
  return (type_ == ftFloat || type_ == ftInteger) ? taRightJustify : taLeftJustify;
}

bool TField::IsNull() const { return dataSet_->CurrentValue(index_).IsNullOrEmpty(); }

Variant TField::Value() const {
  Variant v = dataSet_->CurrentValue(index_);
  // Folds Empty into Null, which is why the typed readers below need to test only IsNull.
  return v.IsEmpty() ? Variant::Null() : v;
}

std::string TField::AsString() const { return TextOf(Value()); }

std::string TField::DisplayText() const { return DisplayTextOf(Value()); }

std::string TField::TextOf(const Variant& v) const {
  if (v.IsNullOrEmpty()) return "";
  // Bytes are copied one to one into characters, with no decoding.
  if (v.Type() == VarType::Bytes) {
    const auto& b = v.AsBytes();
    return std::string(b.begin(), b.end());
  }
  // A date field that holds a string returns that text as it stands; other values are converted
  // and formatted as a date.
  if (type_ == ftDateTime && v.Type() != VarType::String) return DateTimeToStr(v.ToDateTime());
  return v.ToString();
}

std::string TField::DisplayTextOf(const Variant& v) const {
  // The display format applies to numbers and dates. Other types ignore it and give the plain
  // text.
  if (displayFormat_.empty()) return TextOf(v);
  if (v.IsNullOrEmpty()) return "";
  if (type_ == ftFloat || type_ == ftInteger) return FormatFloat(displayFormat_, v.ToFloat());
  if (type_ == ftDateTime) return FormatDateTime(displayFormat_, v.ToDateTime());
  return TextOf(v);
}

int TField::AsInteger() const { return IntegerOf(Value()); }

int TField::IntegerOf(const Variant& v) const {
  if (v.IsNullOrEmpty()) return 0;
  double d;
  if (v.Type() == VarType::String) {
    int i;
    // Whole-number text is taken directly; other text, such as "2.5", goes through a double and is
    // rounded below to 2, while "3.5" gives 4.
    if (TryStrToInt(v.ToString(), i)) return i;
    d = v.ToFloat();
  } else {
    d = v.ToFloat();
  }
  // Rounds half to even, as the platform's Round does.
  double r = std::nearbyint(d);
  // Tested after rounding: 2147483647.4 becomes 2147483647 and passes, 2147483647.5 becomes
  // 2147483648 and is refused. The negated form also catches NaN, for which both comparisons are
  // false, so the cast is not reached with a value int cannot hold.
  if (!(r >= std::numeric_limits<int>::min() && r <= std::numeric_limits<int>::max()))
    throw EConvertError("'" + TextOf(v) + "' is not a valid integer value for field '" + name_ + "'");
  return static_cast<int>(r);
}

double TField::AsFloat() const {
  Variant v = Value();
  return v.IsNull() ? 0.0 : v.ToFloat();
}

TDateTime TField::AsDateTime() const {
  Variant v = Value();
  return v.IsNull() ? 0.0 : v.ToDateTime();
}

bool TField::AsBoolean() const {
  Variant v = Value();
  return v.IsNull() ? false : v.ToBool();
}

Variant::Bytes TField::AsBytes() const {
  Variant v = Value();
  if (v.IsNull()) return {};
  if (v.Type() == VarType::Bytes) return v.AsBytes();
  // Other types give the characters of their text form, without the date formatting that TextOf
  // applies.
  std::string s = v.ToString();
  return Variant::Bytes(s.begin(), s.end());
}

// The field stores no value itself; the write goes to the dataset's current record.
void TField::SetValue(const Variant& v) { dataSet_->SetCurrentValue(index_, v); }

// Empty text means null for each type, strings included. Conversion happens before SetValue is
// called, so text that fails to convert leaves the record untouched.
void TField::SetAsString(const std::string& s) {
  switch (type_) {
    case ftFloat: SetValue(s.empty() ? Variant::Null() : Variant(StrToFloat(s))); break;
    case ftInteger: SetValue(s.empty() ? Variant::Null() : Variant(StrToInt(s))); break;
    case ftDateTime: SetValue(s.empty() ? Variant::Null() : Variant::FromDateTime(StrToDateTime(s))); break;
    default: SetValue(s.empty() ? Variant::Null() : Variant(s)); break;
  }
}

}  // namespace korva::db

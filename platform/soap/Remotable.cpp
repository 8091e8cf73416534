// The remotable base class: property storage, specified marks, ownership.
#include "soap/Remotable.h"
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace korva::soap {

namespace {

// Stores the property values of remotable objects in one variant slot per property, laid out from
// the class metadata, and adds decimal and date-time value objects that are remotable themselves.
// Accessors look a property up by name, check its kind and only then touch the slot. Setters
// validate first and then go through Assign, which also marks optional properties as specified;
// IsSpecified and IsStored read that mark. Object properties own what they hold. The enumerators
// are positions in the slot's variant, so their order must follow that of its alternatives.
enum SlotIndex { sText, sInt, sDouble, sBool, sObject, sObjects, sTexts, sInts };

bool IsTextKind(TPropKind k) {
  return k == TPropKind::Text || k == TPropKind::Enum || k == TPropKind::XmlDocument;
}
bool IsIntKind(TPropKind k) {
  return k == TPropKind::Int16 || k == TPropKind::Int32 || k == TPropKind::Int64 || k == TPropKind::Byte;
}
bool IsObjectKind(TPropKind k) {
  return k == TPropKind::Object || k == TPropKind::Decimal || k == TPropKind::DateTime;
}

}  // namespace

// Gives each slot the variant alternative that matches its property's kind. The accessors rely on
// this: they call std::get by position after checking only the kind, so a new kind needs a
// matching branch here and in the kind helpers.
TRemotable::TRemotable(const TRemotableClass& cls) : class_(&cls) {
  // Holding a share of the library keeps the class metadata alive as long as the object, whose
  // destructor still reads it through class_. The library must already be managed by a shared_ptr
  // for shared_from_this to work.
  if (const TTypeLibrary* lib = cls.Library()) library_ = lib->shared_from_this();
  slots_.resize(cls.Properties().size());
  for (const TPropInfo& p : cls.Properties()) {
    auto& v = slots_[p.Slot].Value;
    if (IsTextKind(p.Kind)) v.emplace<sText>();
    else if (IsIntKind(p.Kind)) v.emplace<sInt>(0);
    else if (p.Kind == TPropKind::Double) v.emplace<sDouble>(0.0);
    else if (p.Kind == TPropKind::Boolean) v.emplace<sBool>(false);
    else if (IsObjectKind(p.Kind)) v.emplace<sObject>();
    else if (p.Kind == TPropKind::ObjectArray) v.emplace<sObjects>();
    else if (p.Kind == TPropKind::TextArray) v.emplace<sTexts>();
    else v.emplace<sInts>();
  }
  // An enumeration whose values are known starts at its first value.
  for (const TPropInfo& p : cls.Properties())
    if (p.Kind == TPropKind::Enum && p.Type) {
      const auto& values = static_cast<const TSimpleType*>(p.Type)->Values;
      // Written straight to the slot and not through Assign, so an optional enumeration has a
      // usable default yet still counts as unspecified.
      if (!values.empty()) std::get<sText>(slots_[p.Slot].Value) = values.front();
    }
}

// Frees owned objects in a fixed order: first the array elements, property by property and front
// to back, then the singly held objects.
TRemotable::~TRemotable() {
  const auto& props = class_->Properties();
  for (const TPropInfo& p : props) {
    if (p.Kind != TPropKind::ObjectArray) continue;
    Objects& items = std::get<sObjects>(slots_[p.Slot].Value);
    // Elements are reset one by one because destroying the vector itself guarantees no particular
    // order.
    for (auto& item : items) item.reset();
    Objects().swap(items);
  }
  for (const TPropInfo& p : props)
    if (IsObjectKind(p.Kind)) std::get<sObject>(slots_[p.Slot].Value).reset();
}

const TPropInfo& TRemotable::Prop(std::string_view name) const {
  const TPropInfo* p = class_->FindProperty(name);
  if (!p) throw ESOAPError("Class " + class_->Name() + " has no property " + std::string(name));
  return *p;
}

// Guards the std::get calls of the accessors: a property of another kind ends in an ESOAPError
// that names the kind it really holds, and not in a bad variant access.
const TPropInfo& TRemotable::PropOf(std::string_view name, std::initializer_list<TPropKind> kinds) const {
  const TPropInfo& p = Prop(name);
  if (std::find(kinds.begin(), kinds.end(), p.Kind) == kinds.end())
    throw ESOAPError("Property " + class_->Name() + "." + p.Name + " holds " +
                     std::string(PropKindName(p.Kind)) + " values");
  return p;
}

// Setters call this only after their checks have passed, so a rejected value changes neither the
// slot nor the specified mark. For a property that is not optional the mark stays untouched.
TRemotable::TSlot& TRemotable::Assign(const TPropInfo& info) {
  TSlot& slot = slots_[info.Slot];
  if (info.Optional()) slot.Specified = true;
  return slot;
}

const std::string& TRemotable::GetText(std::string_view prop) const {
  const TPropInfo& p = PropOf(prop, {TPropKind::Text, TPropKind::Enum, TPropKind::XmlDocument});
  return std::get<sText>(slots_[p.Slot].Value);
}

void TRemotable::SetText(std::string_view prop, std::string value) {
  const TPropInfo& p = PropOf(prop, {TPropKind::Text, TPropKind::Enum, TPropKind::XmlDocument});
  if (p.Kind == TPropKind::Enum && p.Type) {
    const auto& values = static_cast<const TSimpleType*>(p.Type)->Values;
    // An enumeration without a type or with an empty value list accepts any text; otherwise the
    // match is exact, including case.
    if (!values.empty() && std::find(values.begin(), values.end(), value) == values.end())
      throw ESOAPError("\"" + value + "\" is not a value of " + p.Type->Name());
  }
  std::get<sText>(Assign(p).Value) = std::move(value);
}

std::int64_t TRemotable::GetInt(std::string_view prop) const {
  const TPropInfo& p = PropOf(prop, {TPropKind::Int16, TPropKind::Int32, TPropKind::Int64, TPropKind::Byte});
  return std::get<sInt>(slots_[p.Slot].Value);
}

void TRemotable::SetInt(std::string_view prop, std::int64_t value) {
  const TPropInfo& p = PropOf(prop, {TPropKind::Int16, TPropKind::Int32, TPropKind::Int64, TPropKind::Byte});
  // Int64 keeps these full limits, and the narrower kinds replace them below. Storage is 64 bits
  // wide for all of them, so this check alone enforces the declared width: 32767 fits an Int16 and
  // 32768 throws, while a Byte is unsigned and refuses -1.
  std::int64_t lo = std::numeric_limits<std::int64_t>::min(), hi = std::numeric_limits<std::int64_t>::max();
  if (p.Kind == TPropKind::Int16) lo = -32768, hi = 32767;
  else if (p.Kind == TPropKind::Int32) lo = std::numeric_limits<std::int32_t>::min(), hi = std::numeric_limits<std::int32_t>::max();
  else if (p.Kind == TPropKind::Byte) lo = 0, hi = 255;
  if (value < lo || value > hi)
    throw ESOAPError(std::to_string(value) + " is out of the range of " + class_->Name() + "." + p.Name);
  std::get<sInt>(Assign(p).Value) = value;
}

double TRemotable::GetDouble(std::string_view prop) const {
  return std::get<sDouble>(slots_[PropOf(prop, {TPropKind::Double}).Slot].Value);
}

void TRemotable::SetDouble(std::string_view prop, double value) {
  std::get<sDouble>(Assign(PropOf(prop, {TPropKind::Double})).Value) = value;
}

bool TRemotable::GetBool(std::string_view prop) const {
  return std::get<sBool>(slots_[PropOf(prop, {TPropKind::Boolean}).Slot].Value);
}

void TRemotable::SetBool(std::string_view prop, bool value) {
  std::get<sBool>(Assign(PropOf(prop, {TPropKind::Boolean})).Value) = value;
}

// Vets an object before this one takes ownership. Null passes, and where the metadata names no
// class, any class is accepted; otherwise the item must be of the expected class or a descendant.
// For arrays the class comes from the ItemType of the array's simple type.
void TRemotable::CheckItem(const TPropInfo& info, const TRemotable* item) const {
  if (!item) return;
  const TRemotableClass* expected = nullptr;
  if (info.Kind == TPropKind::Decimal) expected = &TXmlDecimal::StaticClass();
  else if (info.Kind == TPropKind::DateTime) expected = &TXmlDateTime::StaticClass();
  else if (info.Kind == TPropKind::Object) expected = static_cast<const TRemotableClass*>(info.Type);
  else if (info.Type) expected = static_cast<const TRemotableClass*>(static_cast<const TSimpleType*>(info.Type)->ItemType);
  if (expected && !item->ClassType().InheritsFrom(*expected))
    throw ESOAPError("Property " + class_->Name() + "." + info.Name + " takes " + expected->Name() +
                     " objects, not " + item->ClassType().Name());
  // An object that held itself through a unique_ptr would never be released by an outside owner.
  if (item == this) throw ESOAPError("An object cannot own itself");
}

// The returned pointer is borrowed. It is null when nothing is held, and it dangles once the
// property is replaced or this object is destroyed.
TRemotable* TRemotable::GetObject(std::string_view prop) const {
  const TPropInfo& p = PropOf(prop, {TPropKind::Object, TPropKind::Decimal, TPropKind::DateTime});
  return std::get<sObject>(slots_[p.Slot].Value).get();
}

void TRemotable::SetObject(std::string_view prop, std::unique_ptr<TRemotable> value) {
  const TPropInfo& p = PropOf(prop, {TPropKind::Object, TPropKind::Decimal, TPropKind::DateTime});
  CheckItem(p, value.get());
  // Assigning null still goes through Assign, so an optional property can be specified and hold no
  // object.
  auto& held = std::get<sObject>(Assign(p).Value);
  held = std::move(value);  // frees what was held before
}

std::size_t TRemotable::ArrayLength(std::string_view prop) const {
  const TPropInfo& p = PropOf(prop, {TPropKind::ObjectArray, TPropKind::TextArray, TPropKind::IntArray});
  const auto& v = slots_[p.Slot].Value;
  if (p.Kind == TPropKind::ObjectArray) return std::get<sObjects>(v).size();
  if (p.Kind == TPropKind::TextArray) return std::get<sTexts>(v).size();
  return std::get<sInts>(v).size();
}

TRemotable* TRemotable::GetItem(std::string_view prop, std::size_t index) const {
  const TPropInfo& p = PropOf(prop, {TPropKind::ObjectArray});
  const Objects& items = std::get<sObjects>(slots_[p.Slot].Value);
  if (index >= items.size())
    throw ESOAPError("Index " + std::to_string(index) + " is out of the bounds of " + class_->Name() + "." + p.Name);
  return items[index].get();
}

void TRemotable::SetArray(std::string_view prop, std::vector<std::unique_ptr<TRemotable>> items) {
  const TPropInfo& p = PropOf(prop, {TPropKind::ObjectArray});
  // All items are checked before the first change, so one bad element leaves the old array in
  // place.
  for (const auto& item : items) CheckItem(p, item.get());
  Objects& held = std::get<sObjects>(Assign(p).Value);
  // The old elements are moved aside so that the property already holds the new list when their
  // destructors run.
  Objects old = std::move(held);
  held = std::move(items);
  for (auto& item : old) item.reset();  // the replaced elements, in order
}

void TRemotable::AddItem(std::string_view prop, std::unique_ptr<TRemotable> item) {
  const TPropInfo& p = PropOf(prop, {TPropKind::ObjectArray});
  CheckItem(p, item.get());
  std::get<sObjects>(Assign(p).Value).push_back(std::move(item));
}

const std::vector<std::string>& TRemotable::GetTextArray(std::string_view prop) const {
  return std::get<sTexts>(slots_[PropOf(prop, {TPropKind::TextArray}).Slot].Value);
}

void TRemotable::SetTextArray(std::string_view prop, std::vector<std::string> items) {
  std::get<sTexts>(Assign(PropOf(prop, {TPropKind::TextArray})).Value) = std::move(items);
}

const std::vector<std::int64_t>& TRemotable::GetIntArray(std::string_view prop) const {
  return std::get<sInts>(slots_[PropOf(prop, {TPropKind::IntArray}).Slot].Value);
}

void TRemotable::SetIntArray(std::string_view prop, std::vector<std::int64_t> items) {
  std::get<sInts>(Assign(PropOf(prop, {TPropKind::IntArray})).Value) = std::move(items);
}

// Answers false for a property that is not optional, even after it has been set; IsStored answers
// true for the same property.
bool TRemotable::IsSpecified(std::string_view prop) const {
  const TPropInfo& p = Prop(prop);
  return p.Optional() && slots_[p.Slot].Specified;
}

bool TRemotable::IsStored(std::string_view prop) const { return IsStored(Prop(prop)); }

bool TRemotable::IsStored(const TPropInfo& prop) const noexcept {
  return !prop.Optional() || slots_[prop.Slot].Specified;
}

// ---------------------------------------------------------------- value objects

const TRemotableClass& TXmlDecimal::StaticClass() {
  // Created on first use and shared by all instances, so CheckItem can test against this one class
  // object.
  static const TRemotableClass cls("TXmlDecimal", nullptr, nullptr);
  return cls;
}

TXmlDecimal::TXmlDecimal() : TRemotable(StaticClass()), text_("0") {}

TXmlDecimal::TXmlDecimal(std::string_view text) : TRemotable(StaticClass()) { SetText(text); }

// Accepts an optional sign, then digits with at most one point, and needs at least one digit. So
// "5.", ".5" and "-0.10" pass, while an empty string, "+", "." and "1e5" fail.
bool TXmlDecimal::IsDecimal(std::string_view t) noexcept {
  std::size_t i = 0;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
  bool digits = false, point = false;
  for (; i < t.size(); ++i) {
    if (t[i] >= '0' && t[i] <= '9') digits = true;
    else if (t[i] == '.' && !point) point = true;
    else return false;
  }
  return digits;
}

void TXmlDecimal::SetText(std::string_view text) {
  if (!IsDecimal(text)) throw ESOAPError("\"" + std::string(text) + "\" is not a decimal number");
  // The text is kept exactly as given, so "+1.50" keeps its sign and trailing zero.
  text_ = text;
}

const TRemotableClass& TXmlDateTime::StaticClass() {
  static const TRemotableClass cls("TXmlDateTime", nullptr, nullptr);
  return cls;
}

TXmlDateTime::TXmlDateTime() : TRemotable(StaticClass()) {}

TXmlDateTime::TXmlDateTime(TDateTime value, std::optional<int> offsetMinutes) : TRemotable(StaticClass()) {
  SetValue(value, offsetMinutes);
}

// Parses directly into the members; on failure the exception leaves the constructor, so no
// half-set object exists.
TXmlDateTime::TXmlDateTime(std::string_view xmlText) : TRemotable(StaticClass()) {
  if (!TryParse(xmlText, value_, offset_))
    throw ESOAPError("\"" + std::string(xmlText) + "\" is not an XML date-time");
}

// Both arguments are checked before either member changes. The offset is in minutes, limited to
// -840 through 840, and an empty one means that no zone is known.
void TXmlDateTime::SetValue(TDateTime value, std::optional<int> offsetMinutes) {
  if (!std::isfinite(value)) throw ESOAPError("A date-time must be a finite day count");
  if (offsetMinutes && (*offsetMinutes < -14 * 60 || *offsetMinutes > 14 * 60))
    throw ESOAPError("A zone offset lies between -14:00 and +14:00");
  value_ = value;
  offset_ = offsetMinutes;
}

// Prints the stored value as it stands and appends the offset without shifting the time by it.
// Milliseconds appear only when they are not zero, always as three digits, so 50 becomes .050.
std::string TXmlDateTime::Text() const {
  DateParts p = DecodeDateTime(value_);
  char buf[64];
  int n = std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", p.Year, p.Month, p.Day, p.Hour,
                        p.Minute, p.Second);
  std::string out(buf, static_cast<std::size_t>(n));
  if (p.MilliSecond) {
    std::snprintf(buf, sizeof buf, ".%03d", p.MilliSecond);
    out += buf;
  }
  // No offset prints no suffix, which is different from an offset of zero, printed as Z.
  if (offset_) {
    if (*offset_ == 0) {
      out += 'Z';
    } else {
      // The sign is printed separately from the magnitude, because -30 / 60 is 0 and would lose
      // it. An offset of -30 gives -00:30, and -330 gives -05:30.
      int m = *offset_ < 0 ? -*offset_ : *offset_;
      std::snprintf(buf, sizeof buf, "%c%02d:%02d", *offset_ < 0 ? '-' : '+', m / 60, m % 60);
      out += buf;
    }
  }
  return out;
}

namespace {

// Reads exactly count digits and refuses signs and blanks. On failure out keeps its old value.
bool Digits(std::string_view s, std::size_t at, std::size_t count, int& out) {
  if (at + count > s.size()) return false;
  int v = 0;
  for (std::size_t i = at; i < at + count; ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    v = v * 10 + (s[i] - '0');
  }
  out = v;
  return true;
}

}  // namespace

// Reads the form that Text writes, with fixed positions up to the seconds, then an optional
// fraction and an optional zone. The results are handed over only at the end, so a failed parse
// leaves both output arguments untouched.
bool TXmlDateTime::TryParse(std::string_view s, TDateTime& value, std::optional<int>& offsetMinutes) {
  DateParts p;
  // The length test must come before the first direct index such as s[4]. The shortest accepted
  // form, 2024-03-05T07:08:09, has 19 characters.
  if (!Digits(s, 0, 4, p.Year) || s.size() < 19 || s[4] != '-' || !Digits(s, 5, 2, p.Month) || s[7] != '-' ||
      !Digits(s, 8, 2, p.Day) || s[10] != 'T' || !Digits(s, 11, 2, p.Hour) || s[13] != ':' ||
      !Digits(s, 14, 2, p.Minute) || s[16] != ':' || !Digits(s, 17, 2, p.Second))
    return false;
  std::size_t i = 19;
  if (i < s.size() && s[i] == '.') {
    std::size_t start = ++i;
    int ms = 0, scale = 100;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
      // With .5 the sum is 500. With .1239 it is 100 + 20 + 3, and the 9 is multiplied by a scale
      // that integer division has brought to 0, so the value is cut off and not rounded.
      ms += (s[i] - '0') * scale;  // digits past the millisecond are dropped
      scale /= 10;
      ++i;
    }
    // A point with no digit after it is rejected.
    if (i == start) return false;
    p.MilliSecond = ms;
  }
  std::optional<int> offset;
  if (i < s.size()) {
    if (s[i] == 'Z' && i + 1 == s.size()) {
      offset = 0;
    } else if ((s[i] == '+' || s[i] == '-') && i + 6 == s.size() && s[i + 3] == ':') {
      int h = 0, m = 0;
      // The limit applies to the combined minutes: +14:00 gives 840 and passes, +14:01 gives 841
      // and fails.
      if (!Digits(s, i + 1, 2, h) || !Digits(s, i + 4, 2, m) || m > 59 || h * 60 + m > 14 * 60) return false;
      offset = (s[i] == '-' ? -1 : 1) * (h * 60 + m);
    } else {
      return false;
    }
  }
  TDateTime date = 0, time = 0;
  // Hour 24 is refused here, whatever the minutes and seconds are.
  if (p.Hour > 23 || !TryEncodeDate(p.Year, p.Month, p.Day, date) ||
      !TryEncodeTime(p.Hour, p.Minute, p.Second, p.MilliSecond, time))
    return false;
  // In a TDateTime the time fraction counts away from zero, so for days before the epoch it is
  // subtracted: day -1 at 06:00 is -1.25, not -0.75.
  value = date < 0 ? date - time : date + time;
  offsetMinutes = offset;
  return true;
}

}  // namespace korva::soap

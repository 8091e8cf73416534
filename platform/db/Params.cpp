// Query parameters and their list.
#include "db/Params.h"

#include "dbe/Engine.h"
#include "rtl/Exceptions.h"
#include "rtl/SysUtils.h"

namespace korva::db {

void TParam::SetValue(const Variant& v) {
  // Empty is stored as Null. Setting null still counts as bound, unlike Clear, and leaves type_ as
  // it was because the switch has no case for it.
  value_ = v.IsEmpty() ? Variant::Null() : v;
  bound_ = true;
  switch (v.Type()) {
    case VarType::String: type_ = ftString; break;
    case VarType::Integer: type_ = ftInteger; break;
    case VarType::Float: type_ = ftFloat; break;
    case VarType::DateTime: type_ = ftDateTime; break;
    case VarType::Boolean: type_ = ftBoolean; break;
    case VarType::Bytes: type_ = ftBlob; break;
    default: break;
  }
}

// An empty string stays a bound string here; it does not turn into null as in TField::SetAsString.
void TParam::SetAsString(const std::string& s) { value_ = Variant(s); type_ = ftString; bound_ = true; }
void TParam::SetAsFloat(double v) { value_ = Variant(v); type_ = ftFloat; bound_ = true; }
void TParam::SetAsInteger(int v) { value_ = Variant(v); type_ = ftInteger; bound_ = true; }
void TParam::SetAsDateTime(TDateTime v) { value_ = Variant::FromDateTime(v); type_ = ftDateTime; bound_ = true; }
// The type survives, so a cleared parameter still knows what it was declared as.
void TParam::Clear() { value_ = Variant::Null(); bound_ = false; }

double TParam::AsFloat() const { return value_.IsNullOrEmpty() ? 0.0 : value_.ToFloat(); }
int TParam::AsInteger() const { return value_.IsNullOrEmpty() ? 0 : value_.ToInt(); }
TDateTime TParam::AsDateTime() const { return value_.IsNullOrEmpty() ? 0.0 : value_.ToDateTime(); }

void TParam::Assign(const TParam& other) {
  name_ = other.name_;
  type_ = other.type_;
  value_ = other.value_;
  bound_ = other.bound_;
}

TParam& TParams::Items(int i) {
  if (i < 0 || i >= Count()) throw EListError("List index out of bounds (" + std::to_string(i) + ")");
  return *items_[static_cast<std::size_t>(i)];
}

const TParam& TParams::Items(int i) const { return const_cast<TParams*>(this)->Items(i); }

TParam* TParams::FindParam(std::string_view name) {
  // Names match without regard to case, and the first match wins.
  for (auto& p : items_)
    if (SameText(p->Name(), name)) return p.get();
  return nullptr;
}

const TParam* TParams::FindParam(std::string_view name) const { return const_cast<TParams*>(this)->FindParam(name); }

TParam& TParams::ParamByName(std::string_view name) {
  if (TParam* p = FindParam(name)) return *p;
  throw EDatabaseError("Parameter '" + std::string(name) + "' not found");
}

TParam& TParams::CreateParam(std::string name) {
  // An existing parameter is returned with its value intact. New ones are held by pointer, so
  // references to the others stay valid as the list grows.
  if (TParam* p = FindParam(name)) return *p;
  items_.push_back(std::make_unique<TParam>(std::move(name)));
  return *items_.back();
}

void TParams::Assign(const TParams& other) {
  // Without this test, clearing the list would also empty the source.
  if (&other == this) return;
  items_.clear();
  for (const auto& p : other.items_) {
    items_.push_back(std::make_unique<TParam>(p->Name()));
    items_.back()->Assign(*p);
  }
}

// Matches by name, not position. Parameters missing from the other list keep what they have, and
// extra ones over there are ignored.
void TParams::AssignValues(const TParams& other) {
  for (auto& p : items_) {
    const TParam* o = other.FindParam(p->Name());
    if (!o) continue;
    // The name stays as this list writes it; type and value come over.
    if (o->Bound())
      p->SetValue(o->Value());
    else
      p->Clear();
    // Must come last: SetValue derives the type from the value, so an integer value declared as
    // ftFloat would otherwise end up as ftInteger.
    p->SetDataType(o->DataType());
  }
}

void TParams::ParseSQL(std::string_view sql) {
  // The copy keeps old values across the rebuild. If the names go from A and B to B and C, B keeps
  // its value and type, A is dropped and C starts fresh. References to the former parameters
  // become invalid, even for B.
  TParams old(*this);
  items_.clear();
  for (auto& name : dbe::ScanParamNames(sql)) items_.push_back(std::make_unique<TParam>(name));
  AssignValues(old);
}

}  // namespace korva::db

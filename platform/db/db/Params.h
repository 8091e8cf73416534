// Query parameters: one TParam per distinct name of the statement text
// (:name or :1; names compared ignoring case). A parameter never assigned is
// bound as NULL. The whole set can be copied out and assigned back.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "db/Fields.h"
#include "rtl/Variant.h"

namespace korva::db {

class TParam {
public:
  explicit TParam(std::string name) : name_(std::move(name)) {}

  const std::string& Name() const { return name_; }
  TFieldType DataType() const { return type_; }
  void SetDataType(TFieldType t) { type_ = t; }
  bool Bound() const { return bound_; }
  bool IsNull() const { return value_.IsNullOrEmpty(); }

  const Variant& Value() const { return value_; }
  void SetValue(const Variant& v);
  void SetAsString(const std::string& s);
  void SetAsFloat(double v);
  void SetAsInteger(int v);
  void SetAsDateTime(TDateTime v);
  void Clear();  // back to NULL (and unbound)

  std::string AsString() const { return value_.ToString(); }
  double AsFloat() const;
  int AsInteger() const;
  TDateTime AsDateTime() const;

  void Assign(const TParam& other);  // name, type and value

private:
  std::string name_;
  TFieldType type_ = ftUnknown;
  Variant value_ = Variant::Null();
  bool bound_ = false;
};

class TParams {
public:
  TParams() = default;
  TParams(const TParams& other) { Assign(other); }
  TParams& operator=(const TParams& other) { Assign(other); return *this; }

  int Count() const { return static_cast<int>(items_.size()); }
  TParam& Items(int i);
  const TParam& Items(int i) const;
  TParam& operator[](int i) { return Items(i); }
  const TParam& operator[](int i) const { return Items(i); }

  TParam* FindParam(std::string_view name);
  const TParam* FindParam(std::string_view name) const;
  // Raises EDatabaseError "Parameter 'X' not found".
  TParam& ParamByName(std::string_view name);

  TParam& CreateParam(std::string name);  // or the existing one of that name
  void Clear() { items_.clear(); }
  // Becomes a copy of `other` (names, types, values).
  void Assign(const TParams& other);
  // Takes the values of same-named parameters of `other`; others unchanged.
  void AssignValues(const TParams& other);
  // Rebuilds the list from a statement text, keeping the values of names
  // that survive.
  void ParseSQL(std::string_view sql);

private:
  std::vector<std::unique_ptr<TParam>> items_;
};

}  // namespace korva::db

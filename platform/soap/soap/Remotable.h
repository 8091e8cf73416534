// TRemotable: the base of every data class the services exchange.
// An object holds one slot per published property of its class. An optional
// element (flag 1) is a value plus a specified mark: writing sets the mark,
// and the element is stored (written to XML) only while the mark is set; a
// required element is always stored. The object owns what its properties
// hold - data-class objects, decimal and date-time value objects, and every
// element of its object arrays. Destruction empties the object arrays first,
// in declaration order (each element freed and its slot cleared, then the
// array released), then frees the single objects in declaration order.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>
#include "rtl/DateTime.h"
#include "soap/Types.h"

namespace korva::soap {

class TRemotable {
public:
  explicit TRemotable(const TRemotableClass& cls);
  virtual ~TRemotable();
  TRemotable(const TRemotable&) = delete;
  TRemotable& operator=(const TRemotable&) = delete;

  const TRemotableClass& ClassType() const noexcept { return *class_; }

  // Every accessor takes the property's name and raises ESOAPError when the
  // class has no such property or the property holds another kind of value.
  const std::string& GetText(std::string_view prop) const;   // text, enumeration, XML document
  void SetText(std::string_view prop, std::string value);    // enumerations check known values
  std::int64_t GetInt(std::string_view prop) const;
  void SetInt(std::string_view prop, std::int64_t value);    // range of the property's width
  double GetDouble(std::string_view prop) const;
  void SetDouble(std::string_view prop, double value);
  bool GetBool(std::string_view prop) const;
  void SetBool(std::string_view prop, bool value);

  // Objects, decimals and date-times. The object takes ownership; a value
  // it held before is freed. Null clears the property.
  TRemotable* GetObject(std::string_view prop) const;
  void SetObject(std::string_view prop, std::unique_ptr<TRemotable> value);
  template <class T> T* GetObjectAs(std::string_view prop) const {
    return dynamic_cast<T*>(GetObject(prop));
  }

  // Arrays of objects: the object owns every element.
  std::size_t ArrayLength(std::string_view prop) const;
  TRemotable* GetItem(std::string_view prop, std::size_t index) const;  // ESOAPError out of range
  void SetArray(std::string_view prop, std::vector<std::unique_ptr<TRemotable>> items);
  void AddItem(std::string_view prop, std::unique_ptr<TRemotable> item);

  const std::vector<std::string>& GetTextArray(std::string_view prop) const;
  void SetTextArray(std::string_view prop, std::vector<std::string> items);
  const std::vector<std::int64_t>& GetIntArray(std::string_view prop) const;
  void SetIntArray(std::string_view prop, std::vector<std::int64_t> items);

  // The specified mark of an optional element (false for required ones).
  bool IsSpecified(std::string_view prop) const;
  // Whether the element is written: required, or optional and specified.
  bool IsStored(std::string_view prop) const;
  bool IsStored(const TPropInfo& prop) const noexcept;

private:
  using Objects = std::vector<std::unique_ptr<TRemotable>>;
  struct TSlot {
    std::variant<std::string, std::int64_t, double, bool, std::unique_ptr<TRemotable>, Objects,
                 std::vector<std::string>, std::vector<std::int64_t>>
        Value;
    bool Specified = false;
  };

  const TPropInfo& Prop(std::string_view name) const;
  const TPropInfo& PropOf(std::string_view name, std::initializer_list<TPropKind> kinds) const;
  TSlot& Assign(const TPropInfo& info);
  void CheckItem(const TPropInfo& info, const TRemotable* item) const;

  const TRemotableClass* class_;
  std::shared_ptr<const TTypeLibrary> library_;  // keeps the class description alive
  std::vector<TSlot> slots_;
};

// XML decimal value object: the lexical form (optional sign, digits, an
// optional fraction) as given, so no digit is lost to floating point.
class TXmlDecimal : public TRemotable {
public:
  TXmlDecimal();
  explicit TXmlDecimal(std::string_view text);  // ESOAPError when not a decimal
  const std::string& Text() const noexcept { return text_; }
  void SetText(std::string_view text);
  static bool IsDecimal(std::string_view text) noexcept;
  static const TRemotableClass& StaticClass();

private:
  std::string text_;
};

// XML date-time value object: a day count plus an optional zone offset.
class TXmlDateTime : public TRemotable {
public:
  TXmlDateTime();
  explicit TXmlDateTime(TDateTime value, std::optional<int> offsetMinutes = std::nullopt);
  explicit TXmlDateTime(std::string_view xmlText);  // ESOAPError when malformed

  TDateTime Value() const noexcept { return value_; }
  std::optional<int> OffsetMinutes() const noexcept { return offset_; }
  void SetValue(TDateTime value, std::optional<int> offsetMinutes = std::nullopt);
  // "yyyy-mm-ddThh:nn:ss", ".zzz" when there are milliseconds, then "Z" or
  // "+hh:mm"/"-hh:mm" when a zone is known.
  std::string Text() const;
  static bool TryParse(std::string_view text, TDateTime& value, std::optional<int>& offsetMinutes);
  static const TRemotableClass& StaticClass();

private:
  TDateTime value_ = 0;
  std::optional<int> offset_;
};

}  // namespace korva::soap

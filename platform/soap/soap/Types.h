// Type descriptions of the SOAP layer: the classes and simple types that the
// binding units declare, their published properties and element flags.
// A unit's descriptions live in one TTypeLibrary; objects keep their
// library alive, so an object never outlives the description it was made from.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>
#include "rtl/Exceptions.h"

namespace korva::soap {

KORVA_EXCEPTION_CLASS(ESOAPError, Exception)

// Element flags, kept in each property's index and in the registry entries.
enum : unsigned {
  pfOptional = 1,      // the element may be absent
  pfUnbounded = 2,     // repeats
  pfNillable = 4,      // may carry a nil marker
  pfUnqualified = 8,   // written without a namespace prefix
  pfElementRef = 128,  // a reference to a schema element
};

// How a property's value is held.
enum class TPropKind {
  Text, Int16, Int32, Int64, Double, Boolean, Byte,
  Decimal,      // owned decimal value object
  DateTime,     // owned date-time value object
  Enum,         // held as its XML value text
  Object,       // owned object of a data class
  ObjectArray,  // owned elements
  TextArray, IntArray,
  XmlDocument,  // held as XML text
};

class TRemotable;
class TRemotableClass;
class TTypeLibrary;

enum class TTypeKind { Class, Array, Enumeration, Text, Bytes };

// Common part of classes and simple types.
class TRemotableType {
public:
  TRemotableType(TTypeKind kind, std::string name, const TTypeLibrary* library)
      : kind_(kind), name_(std::move(name)), library_(library) {}
  virtual ~TRemotableType() = default;
  TRemotableType(const TRemotableType&) = delete;
  TRemotableType& operator=(const TRemotableType&) = delete;

  TTypeKind Kind() const noexcept { return kind_; }
  const std::string& Name() const noexcept { return name_; }
  const TTypeLibrary* Library() const noexcept { return library_; }  // null for built-ins
  std::string UnitName() const;

private:
  TTypeKind kind_;
  std::string name_;
  const TTypeLibrary* library_;
};

// Arrays, enumerations, text types and byte bodies.
class TSimpleType : public TRemotableType {
public:
  using TRemotableType::TRemotableType;
  // Arrays: the element type. Exactly one of ItemClass/ItemKind applies:
  // ItemClass for arrays of objects or enumerations, ItemKind for primitives.
  const TRemotableType* ItemType = nullptr;
  TPropKind ItemKind = TPropKind::Text;
  std::string ItemName;             // the element name of one item
  std::vector<std::string> Values;  // enumerations whose values are known
};

struct TPropInfo {
  std::string Name;
  TPropKind Kind = TPropKind::Text;
  unsigned Flags = 0;                    // the property's index
  const TRemotableType* Type = nullptr;  // class, array or enumeration type
  std::size_t Slot = 0;                  // position in the object's storage

  bool Optional() const noexcept { return (Flags & pfOptional) != 0; }
  bool Nillable() const noexcept { return (Flags & pfNillable) != 0; }
};

using TObjectFactory = std::function<std::unique_ptr<TRemotable>(const TRemotableClass&)>;

class TRemotableClass : public TRemotableType {
public:
  TRemotableClass(std::string name, const TRemotableClass* parent, const TTypeLibrary* library)
      : TRemotableType(TTypeKind::Class, std::move(name), library), parent_(parent) {}

  const TRemotableClass* Parent() const noexcept { return parent_; }
  bool InheritsFrom(const TRemotableClass& other) const noexcept;

  // Every published property, the ancestors' first, in schema order.
  const std::vector<TPropInfo>& Properties() const noexcept { return props_; }
  const TPropInfo* FindProperty(std::string_view name) const noexcept;

  // A new object of this class; a typed subclass where one was bound.
  std::unique_ptr<TRemotable> Create() const;
  void SetFactory(TObjectFactory factory) { factory_ = std::move(factory); }

  // Used while a library is being built: the parent's properties are
  // copied first, so a derived class lists the base's elements first.
  void InheritProperties();
  void AddProperty(TPropInfo info);

private:
  const TRemotableClass* parent_;
  std::vector<TPropInfo> props_;
  TObjectFactory factory_;
};

// The descriptions of one unit. Created through std::make_shared so that
// objects can share its lifetime.
class TTypeLibrary : public std::enable_shared_from_this<TTypeLibrary> {
public:
  explicit TTypeLibrary(std::string unitName) : unitName_(std::move(unitName)) {}
  TTypeLibrary(const TTypeLibrary&) = delete;
  TTypeLibrary& operator=(const TTypeLibrary&) = delete;

  const std::string& UnitName() const noexcept { return unitName_; }

  TRemotableClass& AddClass(std::string name, const TRemotableClass* parent);
  TSimpleType& AddSimpleType(TTypeKind kind, std::string name);

  // By Pascal-side name (class or type name, not XML name).
  const TRemotableType* Find(std::string_view name) const noexcept;
  TRemotableClass* FindClass(std::string_view name) noexcept;
  const TRemotableClass* FindClass(std::string_view name) const noexcept;

  // In declaration order.
  const std::vector<std::unique_ptr<TRemotableType>>& Types() const noexcept { return types_; }

private:
  void Index(TRemotableType& type);

  std::string unitName_;
  std::vector<std::unique_ptr<TRemotableType>> types_;
  std::unordered_map<std::string_view, TRemotableType*> byName_;  // keys view the types' names
};

// Name of a property kind as the catalogues write it ("text", "int", ...).
std::string_view PropKindName(TPropKind kind) noexcept;

}  // namespace korva::soap

// Type descriptions: classes, simple types and the per-unit library.
#include "soap/Types.h"
#include "soap/Remotable.h"

namespace korva::soap {

// Describes classes with their properties, and simple types, and groups them by unit in a
// TTypeLibrary. The library owns its types in types_ and finds them by name through byName_; the
// Add methods store a type first and then call Index, which takes it out again when the name is in
// use. A class points to its parent, but InheritProperties copies the parent's properties, so
// later additions to the parent do not reach it.
std::string TRemotableType::UnitName() const {
  return library_ ? library_->UnitName() : std::string();
}

bool TRemotableClass::InheritsFrom(const TRemotableClass& other) const noexcept {
  for (const TRemotableClass* c = this; c; c = c->parent_)
    if (c == &other) return true;
  return false;
}

const TPropInfo* TRemotableClass::FindProperty(std::string_view name) const noexcept {
  for (const TPropInfo& p : props_)
    if (p.Name == name) return &p;
  return nullptr;
}

std::unique_ptr<TRemotable> TRemotableClass::Create() const {
  if (factory_) return factory_(*this);
  return std::make_unique<TRemotable>(*this);
}

void TRemotableClass::InheritProperties() {
  // Has to run before the first AddProperty: once the class has a property, nothing is copied.
  if (parent_ && props_.empty()) props_ = parent_->props_;
}

void TRemotableClass::AddProperty(TPropInfo info) {
  if (FindProperty(info.Name))
    throw ESOAPError("Class " + Name() + " already has a property " + info.Name);
  // The slot is the position in the list: with three properties copied from the parent (slots 0 to
  // 2), the first one added here gets slot 3.
  info.Slot = props_.size();
  props_.push_back(std::move(info));
}

TRemotableClass& TTypeLibrary::AddClass(std::string name, const TRemotableClass* parent) {
  auto cls = std::make_unique<TRemotableClass>(std::move(name), parent, this);
  // Taken before the move; the object keeps its heap address, so the reference stays valid once
  // types_ owns it.
  TRemotableClass& ref = *cls;
  types_.push_back(std::move(cls));
  Index(ref);
  return ref;
}

TSimpleType& TTypeLibrary::AddSimpleType(TTypeKind kind, std::string name) {
  if (kind == TTypeKind::Class) throw ESOAPError("A class is not a simple type");
  auto type = std::make_unique<TSimpleType>(kind, std::move(name), this);
  TSimpleType& ref = *type;
  types_.push_back(std::move(type));
  Index(ref);
  return ref;
}

void TTypeLibrary::Index(TRemotableType& type) {
  if (!byName_.emplace(type.Name(), &type).second) {
    // Copied first, because pop_back destroys the type that holds the name. That type must be the
    // last in types_, as both Add methods leave it.
    std::string name = type.Name();
    types_.pop_back();
    throw ESOAPError("Unit " + unitName_ + " declares " + name + " twice");
  }
}

const TRemotableType* TTypeLibrary::Find(std::string_view name) const noexcept {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second;
}

TRemotableClass* TTypeLibrary::FindClass(std::string_view name) noexcept {
  auto it = byName_.find(name);
  // The cast below is valid only for classes, so a simple type of that name gives null.
  if (it == byName_.end() || it->second->Kind() != TTypeKind::Class) return nullptr;
  return static_cast<TRemotableClass*>(it->second);
}

const TRemotableClass* TTypeLibrary::FindClass(std::string_view name) const noexcept {
  return const_cast<TTypeLibrary*>(this)->FindClass(name);
}

std::string_view PropKindName(TPropKind kind) noexcept {
  switch (kind) {
    case TPropKind::Text: return "text";
    case TPropKind::Int16: return "short";
    case TPropKind::Int32: return "int";
    case TPropKind::Int64: return "long";
    case TPropKind::Double: return "double";
    case TPropKind::Boolean: return "boolean";
    case TPropKind::Byte: return "byte";
    case TPropKind::Decimal: return "decimal";
    case TPropKind::DateTime: return "dateTime";
    case TPropKind::Enum: return "enumeration";
    case TPropKind::Object: return "object";
    case TPropKind::ObjectArray: return "object array";
    case TPropKind::TextArray: return "text array";
    case TPropKind::IntArray: return "integer array";
    case TPropKind::XmlDocument: return "XML document";
  }
  return "?";
}

}  // namespace korva::soap

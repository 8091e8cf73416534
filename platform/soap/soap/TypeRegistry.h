// The remotable-type registry: which class or simple type stands for which
// XML name in which namespace, and the element names of array items.
// Several classes may share one XML name and namespace (a type class and
// its element class, or same-named classes of different units); a lookup
// returns all of them in registration order.
// Registration happens while the module loads and unloads, on that thread.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>
#include "soap/Types.h"

namespace korva::soap {

struct TTypeEntry {
  const TRemotableType* Type = nullptr;  // a class or a simple type
  const void* Owner = nullptr;
  std::string Namespace;
  std::string Name;
  std::string ExternalName;
  std::uint64_t Seq = 0;
  // The name used in XML: the external name when given, else the name.
  const std::string& XmlName() const noexcept { return ExternalName.empty() ? Name : ExternalName; }
};

struct TPropertyEntry {
  const TRemotableClass* Class = nullptr;
  const void* Owner = nullptr;
  std::string Property;
  std::string Info;  // [ArrayItemName="..."]
  std::uint64_t Seq = 0;
};

class TTypeRegistry {
public:
  TTypeRegistry();
  ~TTypeRegistry();
  TTypeRegistry(const TTypeRegistry&) = delete;
  TTypeRegistry& operator=(const TTypeRegistry&) = delete;

  // A class entry, or a type entry for arrays, enumerations and text types.
  // ESOAPError when the same class or type is registered twice.
  void RegisterClass(const TRemotableClass& cls, std::string ns, std::string name,
                     std::string externalName = {}, const void* owner = nullptr);
  void RegisterType(const TSimpleType& type, std::string ns, std::string name,
                    std::string externalName = {}, const void* owner = nullptr);
  // ESOAPError unless the class is registered and has the property.
  void RegisterPropertyInfo(const TRemotableClass& cls, std::string_view property, std::string info,
                            const void* owner = nullptr);

  void Unregister(const TRemotableType& type);  // with its property entries
  void UnregisterOwner(const void* owner);

  const TTypeEntry* EntryOf(const TRemotableType& type) const noexcept;
  // Every class registered under the XML name in the namespace.
  std::vector<const TRemotableClass*> FindClasses(std::string_view xmlName, std::string_view ns) const;
  // The first simple type registered under the XML name in the namespace.
  const TSimpleType* FindType(std::string_view xmlName, std::string_view ns) const;
  // The item name registered for the property on the class or an ancestor.
  std::string ArrayItemName(const TRemotableClass& cls, std::string_view property) const;
  const TPropertyEntry* FindPropertyEntry(const TRemotableClass& cls, std::string_view property) const noexcept;

  const std::vector<std::unique_ptr<TTypeEntry>>& Entries() const noexcept { return entries_; }
  const std::vector<std::unique_ptr<TPropertyEntry>>& PropertyEntries() const noexcept { return props_; }

private:
  void Add(const TRemotableType& type, std::string ns, std::string name, std::string ext, const void* owner);
  void Unindex(TTypeEntry* entry);
  static std::size_t Key(std::string_view xmlName, std::string_view ns) noexcept;
  template <class Visit> void ForEachNamed(std::string_view xmlName, std::string_view ns, Visit visit) const;

  std::vector<std::unique_ptr<TTypeEntry>> entries_;  // registration order
  std::vector<std::unique_ptr<TPropertyEntry>> props_;
  std::unordered_map<const TRemotableType*, TTypeEntry*> byType_;
  std::unordered_multimap<std::size_t, TTypeEntry*> byXml_;  // by the hash of namespace and XML name
};

TTypeRegistry& TypeRegistry();

}  // namespace korva::soap

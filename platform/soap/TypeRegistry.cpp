// The remotable-type registry.
#include "soap/TypeRegistry.h"
#include <algorithm>
#include "soap/InterfaceRegistry.h"

namespace korva::soap {

TTypeRegistry::TTypeRegistry() = default;
TTypeRegistry::~TTypeRegistry() = default;

TTypeRegistry& TypeRegistry() {
  // Never destroyed: units may still unregister while the process exits.
  static TTypeRegistry* registry = new TTypeRegistry;
  return *registry;
}

std::string TTypeRegistry::Key(std::string_view xmlName, std::string_view ns) {
  std::string key;
  key.reserve(ns.size() + 1 + xmlName.size());
  key.append(ns).push_back('\n');  // never part of a namespace or a name
  key.append(xmlName);
  return key;
}

void TTypeRegistry::Add(const TRemotableType& type, std::string ns, std::string name, std::string ext,
                        const void* owner) {
  if (byType_.count(&type)) throw ESOAPError(type.Name() + " is already registered");
  if (name.empty()) throw ESOAPError(type.Name() + " needs a name to be registered");
  auto e = std::make_unique<TTypeEntry>();
  e->Type = &type;
  e->Owner = owner;
  e->Namespace = std::move(ns);
  e->Name = std::move(name);
  e->ExternalName = std::move(ext);
  e->Seq = NextRegistrationSeq();
  byType_.emplace(&type, e.get());
  byXml_.emplace(Key(e->XmlName(), e->Namespace), e.get());
  entries_.push_back(std::move(e));
}

void TTypeRegistry::RegisterClass(const TRemotableClass& cls, std::string ns, std::string name,
                                  std::string externalName, const void* owner) {
  Add(cls, std::move(ns), std::move(name), std::move(externalName), owner);
}

void TTypeRegistry::RegisterType(const TSimpleType& type, std::string ns, std::string name,
                                 std::string externalName, const void* owner) {
  Add(type, std::move(ns), std::move(name), std::move(externalName), owner);
}

void TTypeRegistry::RegisterPropertyInfo(const TRemotableClass& cls, std::string_view property, std::string info,
                                         const void* owner) {
  if (!byType_.count(&cls)) throw ESOAPError(cls.Name() + " is not registered");
  if (!cls.FindProperty(property)) throw ESOAPError(cls.Name() + " has no property " + std::string(property));
  auto e = std::make_unique<TPropertyEntry>();
  e->Class = &cls;
  e->Owner = owner;
  e->Property = property;
  e->Info = std::move(info);
  e->Seq = NextRegistrationSeq();
  props_.push_back(std::move(e));
}

void TTypeRegistry::Reindex() {
  byType_.clear();
  byXml_.clear();
  for (auto& e : entries_) {
    byType_.emplace(e->Type, e.get());
    byXml_.emplace(Key(e->XmlName(), e->Namespace), e.get());
  }
}

void TTypeRegistry::Unregister(const TRemotableType& type) {
  std::erase_if(props_, [&](const auto& p) { return p->Class == &type; });
  std::erase_if(entries_, [&](const auto& e) { return e->Type == &type; });
  Reindex();
}

void TTypeRegistry::UnregisterOwner(const void* owner) {
  if (!owner) return;
  std::erase_if(props_, [&](const auto& p) { return p->Owner == owner; });
  std::erase_if(entries_, [&](const auto& e) { return e->Owner == owner; });
  Reindex();
}

const TTypeEntry* TTypeRegistry::EntryOf(const TRemotableType& type) const noexcept {
  auto it = byType_.find(&type);
  return it == byType_.end() ? nullptr : it->second;
}

std::vector<const TRemotableClass*> TTypeRegistry::FindClasses(std::string_view xmlName, std::string_view ns) const {
  std::vector<const TTypeEntry*> hits;
  auto [first, last] = byXml_.equal_range(Key(xmlName, ns));
  for (auto it = first; it != last; ++it)
    if (it->second->Type->Kind() == TTypeKind::Class) hits.push_back(it->second);
  std::sort(hits.begin(), hits.end(), [](const TTypeEntry* a, const TTypeEntry* b) { return a->Seq < b->Seq; });
  std::vector<const TRemotableClass*> out;
  out.reserve(hits.size());
  for (const TTypeEntry* e : hits) out.push_back(static_cast<const TRemotableClass*>(e->Type));
  return out;
}

const TSimpleType* TTypeRegistry::FindType(std::string_view xmlName, std::string_view ns) const {
  const TTypeEntry* best = nullptr;
  auto [first, last] = byXml_.equal_range(Key(xmlName, ns));
  for (auto it = first; it != last; ++it)
    if (it->second->Type->Kind() != TTypeKind::Class && (!best || it->second->Seq < best->Seq)) best = it->second;
  return best ? static_cast<const TSimpleType*>(best->Type) : nullptr;
}

const TPropertyEntry* TTypeRegistry::FindPropertyEntry(const TRemotableClass& cls,
                                                       std::string_view property) const noexcept {
  for (const auto& p : props_)
    if (p->Class == &cls && p->Property == property) return p.get();
  return nullptr;
}

std::string TTypeRegistry::ArrayItemName(const TRemotableClass& cls, std::string_view property) const {
  for (const TRemotableClass* c = &cls; c; c = c->Parent())
    if (const TPropertyEntry* p = FindPropertyEntry(*c, property)) return InfoValue(p->Info, "ArrayItemName");
  return {};
}

}  // namespace korva::soap

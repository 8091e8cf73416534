// The remotable-type registry.
#include "soap/TypeRegistry.h"
#include <algorithm>
#include "soap/InterfaceRegistry.h"

namespace korva::soap {

// Keeps the list of types that can be written as XML and answers lookups by type or by XML name.
// Add stores each entry in entries_, which owns it, and puts raw pointers to it in byType_ and
// byXml_, so the list and both indexes must change together. Property entries sit apart in props_
// and need their class registered first. Lookups by name go through ForEachNamed and use Seq, the
// registration stamp, to order or choose among several matches.
TTypeRegistry::TTypeRegistry() = default;
TTypeRegistry::~TTypeRegistry() = default;

// Built on the first call, so static initialisers in other units can register types whatever order
// they run in.
TTypeRegistry& TypeRegistry() {
  // Never destroyed: units may still unregister while the process exits.
  static TTypeRegistry* registry = new TTypeRegistry;
  return *registry;
}

std::size_t TTypeRegistry::Key(std::string_view xmlName, std::string_view ns) noexcept {
  std::size_t h = std::hash<std::string_view>()(ns);
  return h ^ (std::hash<std::string_view>()(xmlName) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2));
}

template <class Visit>
void TTypeRegistry::ForEachNamed(std::string_view xmlName, std::string_view ns, Visit visit) const {
  // The key is only a hash, so different names may share it; the comparison below drops those.
  // Several entries may still match, such as a class and an enumeration of one name.
  auto [first, last] = byXml_.equal_range(Key(xmlName, ns));
  for (auto it = first; it != last; ++it)
    if (it->second->XmlName() == xmlName && it->second->Namespace == ns) visit(it->second);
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
  TTypeEntry* entry = e.get();
  entries_.push_back(std::move(e));
  try {
    byType_.emplace(&type, entry);
    byXml_.emplace(Key(entry->XmlName(), entry->Namespace), entry);
  } catch (...) {
    // Either insertion may have failed. Unindex copes with a half-made entry, since erasing an
    // absent type does nothing, and it must run before pop_back destroys the entry it reads.
    Unindex(entry);
    entries_.pop_back();
    throw;
  }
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

void TTypeRegistry::Unindex(TTypeEntry* entry) {
  byType_.erase(entry->Type);
  // The key is recomputed from the entry, so its names must not change after Add, or its pointer
  // would stay behind in byXml_.
  auto [first, last] = byXml_.equal_range(Key(entry->XmlName(), entry->Namespace));
  for (auto it = first; it != last; ++it)
    if (it->second == entry) {
      byXml_.erase(it);
      break;
    }
}

void TTypeRegistry::Unregister(const TRemotableType& type) {
  std::erase_if(props_, [&](const auto& p) { return p->Class == &type; });
  // The predicate also unindexes, while the entry still exists; erase_if calls it once per entry.
  std::erase_if(entries_, [&](const auto& e) {
    if (e->Type != &type) return false;
    Unindex(e.get());
    return true;
  });
}

void TTypeRegistry::UnregisterOwner(const void* owner) {
  // Null means no owner; without this return, every entry registered without one would go.
  if (!owner) return;
  std::erase_if(props_, [&](const auto& p) { return p->Owner == owner; });
  std::erase_if(entries_, [&](const auto& e) {
    if (e->Owner != owner) return false;
    Unindex(e.get());
    return true;
  });
}

const TTypeEntry* TTypeRegistry::EntryOf(const TRemotableType& type) const noexcept {
  auto it = byType_.find(&type);
  return it == byType_.end() ? nullptr : it->second;
}

std::vector<const TRemotableClass*> TTypeRegistry::FindClasses(std::string_view xmlName, std::string_view ns) const {
  std::vector<const TTypeEntry*> hits;
  ForEachNamed(xmlName, ns, [&](const TTypeEntry* e) {
    if (e->Type->Kind() == TTypeKind::Class) hits.push_back(e);
  });
  std::sort(hits.begin(), hits.end(), [](const TTypeEntry* a, const TTypeEntry* b) { return a->Seq < b->Seq; });
  std::vector<const TRemotableClass*> out;
  out.reserve(hits.size());
  for (const TTypeEntry* e : hits) out.push_back(static_cast<const TRemotableClass*>(e->Type));
  return out;
}

const TSimpleType* TTypeRegistry::FindType(std::string_view xmlName, std::string_view ns) const {
  // Lowest Seq wins: with stamps 7 and 4 for one name, the type stamped 4 is returned.
  const TTypeEntry* best = nullptr;
  ForEachNamed(xmlName, ns, [&](const TTypeEntry* e) {
    if (e->Type->Kind() != TTypeKind::Class && (!best || e->Seq < best->Seq)) best = e;
  });
  return best ? static_cast<const TSimpleType*>(best->Type) : nullptr;
}

const TPropertyEntry* TTypeRegistry::FindPropertyEntry(const TRemotableClass& cls,
                                                       std::string_view property) const noexcept {
  // Entries stay in order of registration, so the first of several for one property wins.
  for (const auto& p : props_)
    if (p->Class == &cls && p->Property == property) return p.get();
  return nullptr;
}

std::string TTypeRegistry::ArrayItemName(const TRemotableClass& cls, std::string_view property) const {
  // The nearest class with an entry for the property decides. If that entry has no ArrayItemName
  // the result is empty, and no further ancestor is asked.
  for (const TRemotableClass* c = &cls; c; c = c->Parent())
    if (const TPropertyEntry* p = FindPropertyEntry(*c, property)) return InfoValue(p->Info, "ArrayItemName");
  return {};
}

}  // namespace korva::soap

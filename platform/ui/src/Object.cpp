// Class table: names ignore ASCII case, as the window definitions do.
#include "ui/Object.h"
#include <memory>
#include "rtl/SysUtils.h"

namespace korva {

namespace {
// Holds the table of declared classes and answers questions about names, ancestry and published
// methods. Parents are stored by name and looked up again at each step of a walk, so a class may
// be declared before its parent.
struct Table {
  std::map<std::string, std::unique_ptr<TClassInfo>, std::less<>> byName;  // upper-case keys
};
Table& table() {
  // Built on first use, so declarations made during static initialization find it ready.
  static Table t;
  return t;
}
}  // namespace

TClassInfo& DeclareClass(const std::string& name, const std::string& parent) {
  auto& slot = table().byName[UpperCase(name)];
  // Declaring a name again refills the same entry, so references handed out earlier stay valid.
  if (!slot) slot = std::make_unique<TClassInfo>();
  slot->Name = name;
  slot->ParentName = parent;
  return *slot;
}

const TClassInfo* FindClass(std::string_view name) {
  auto it = table().byName.find(UpperCase(name));
  return it == table().byName.end() ? nullptr : it->second.get();
}

const TClassInfo* TClassInfo::Parent() const {
  // An empty parent or a class naming itself ends the chain, as does a parent that was not
  // declared.
  if (ParentName.empty() || ParentName == Name) return nullptr;
  return FindClass(ParentName);
}

bool TClassInfo::InheritsFrom(std::string_view className) const {
  for (const TClassInfo* c = this; c; c = c->Parent())
    if (SameText(c->Name, className)) return true;
  return false;
}

const TClassInfo::MethodFactory* TClassInfo::FindMethod(std::string_view name) const {
  // Starts at the class itself, so its own method hides an inherited one of the same name.
  for (const TClassInfo* c = this; c; c = c->Parent()) {
    for (auto& [n, f] : c->Methods)
      if (SameText(n, name)) return &f;
  }
  return nullptr;
}

const TClassInfo& TObject::StaticClassInfo() {
  static TClassInfo& info = DeclareClass("TObject", "");
  return info;
}
const TClassInfo& TObject::ClassInfo() const { return StaticClassInfo(); }

}  // namespace korva

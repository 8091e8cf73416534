// Applying window definitions to components (see Reader.h).
#include "ui/Reader.h"
#include <map>
#include <memory>
#include <mutex>
#include "rtl/StringList.h"
#include "rtl/SysUtils.h"

namespace korva {

// Turns parsed window definitions into live components. InitInheritedComponent collects the root's
// class chain and applies each class's definition from the base down; Apply then sets properties
// and creates or finds the children in depth. Components read their values back through the typed
// getters, which raise an error with file and line when the kind is wrong. References to other
// components are collected on the way and resolved in Finish, once all definitions are applied.
// Definition texts are registered first and parsed at the next lookup, under one lock.
bool TReader::EqualsIgnoreCase(const char* a, const std::string& b) { return SameText(a, b); }

void TReader::Fail(const DfmValue& v, const std::string& what) const { Fail(v.line, what); }
// Never returns. Getters such as Bool and Color end in a call to it instead of a return value.
void TReader::Fail(int line, const std::string& what) const {
  throw EDefinitionError(file_, line, what);
}

std::int64_t TReader::Int(const DfmValue& v) const {
  if (v.kind != DfmValue::Kind::Integer) Fail(v, "integer expected");
  return v.i;
}
int TReader::Int32(const DfmValue& v) const {
  std::int64_t i = Int(v);
  // Values are held in 64 bits, so a number too large for int raises an error here instead of
  // being cut.
  if (i < INT32_MIN || i > INT32_MAX) Fail(v, "integer out of range");
  return static_cast<int>(i);
}
double TReader::Float(const DfmValue& v) const {
  // A whole number is also a valid value for a floating-point property.
  if (v.kind == DfmValue::Kind::Integer) return static_cast<double>(v.i);
  if (v.kind != DfmValue::Kind::Float) Fail(v, "number expected");
  return v.f;
}
std::string TReader::Str(const DfmValue& v) const {
  if (v.kind != DfmValue::Kind::String) Fail(v, "string expected");
  return v.s;
}
std::string TReader::Ident(const DfmValue& v) const {
  if (v.kind != DfmValue::Kind::Ident) Fail(v, "identifier expected");
  return v.s;
}
bool TReader::Bool(const DfmValue& v) const {
  std::string id = Ident(v);
  if (SameText(id, "True")) return true;
  if (SameText(id, "False")) return false;
  Fail(v, "True or False expected");
}
std::vector<std::string> TReader::Set(const DfmValue& v) const {
  if (v.kind != DfmValue::Kind::Set) Fail(v, "set expected");
  return v.set;
}
void TReader::Strings(const DfmValue& v, TStringList& out) const {
  if (v.kind != DfmValue::Kind::List) Fail(v, "list of strings expected");
  // Cleared before the elements are checked: an element that is not a string raises with the
  // earlier ones already added.
  out.Clear();
  for (auto& e : v.list) out.Add(Str(e));
}

TColor TReader::Color(const DfmValue& v) const {
  if (v.kind == DfmValue::Kind::Integer) {
    // Accepts the full unsigned 32-bit range, so colours with the top bit set pass.
    if (v.i < 0 || v.i > 0xFFFFFFFFLL) Fail(v, "colour out of range");
    return static_cast<TColor>(v.i);
  }
  static const std::pair<const char*, TColor> names[] = {
      {"clBlack", clBlack}, {"clMaroon", clMaroon}, {"clGreen", clGreen}, {"clOlive", clOlive},
      {"clNavy", clNavy}, {"clPurple", clPurple}, {"clTeal", clTeal}, {"clGray", clGray},
      {"clSilver", clSilver}, {"clRed", clRed}, {"clLime", clLime}, {"clYellow", clYellow},
      {"clBlue", clBlue}, {"clFuchsia", clFuchsia}, {"clAqua", clAqua}, {"clWhite", clWhite},
      {"clNone", clNone}, {"clDefault", clDefault}, {"clScrollBar", clScrollBar},
      {"clBackground", clBackground}, {"clActiveCaption", clActiveCaption},
      {"clInactiveCaption", clInactiveCaption}, {"clMenu", clMenu}, {"clWindow", clWindow},
      {"clWindowFrame", clWindowFrame}, {"clMenuText", clMenuText},
      {"clWindowText", clWindowText}, {"clCaptionText", clCaptionText},
      {"clHighlight", clHighlight}, {"clHighlightText", clHighlightText},
      {"clBtnFace", clBtnFace}, {"clBtnShadow", clBtnShadow}, {"clGrayText", clGrayText},
      {"clBtnText", clBtnText}, {"clBtnHighlight", clBtnHighlight},
      {"cl3DDkShadow", cl3DDkShadow}, {"cl3DLight", cl3DLight}, {"clInfoText", clInfoText},
      {"clInfoBk", clInfoBk}};
  std::string id = Ident(v);
  for (auto& [n, c] : names)
    if (SameText(n, id)) return c;
  Fail(v, "unknown colour " + id);
}

std::any TReader::BindMethod(const DfmValue& v) const {
  std::string name = Ident(v);
  // Handlers are looked up on the root's class, not on the component that has the event, and the
  // factory then binds the method to the root.
  const auto* factory = root_->ClassInfo().FindMethod(name);
  if (!factory)
    Fail(v, "handler " + name + " is not published by " + root_->ClassName());
  return (*factory)(root_);
}

void TReader::Reference(const DfmValue& v, std::function<void(TComponent*)> assign) {
  std::string name = Ident(v);
  if (SameText(name, "nil")) { assign(nullptr); return; }
  // The named component may come later in the definition, so only the name, its place and the
  // setter are kept for Finish. "nil" needs no lookup and is assigned at once.
  fixups_.push_back({file_, v.line, name, std::move(assign)});
}

// A second window of the same class under the same owner takes the stored
// name with a suffix (F_X, F_X_1, F_X_2, ...), so windows can be created any
// number of times while earlier ones still exist.
std::string TReader::UniqueRootName(const std::string& name) const {
  TComponent* owner = root_->Owner();
  if (!owner) return name;
  auto taken = [&](const std::string& n) {
    TComponent* other = owner->FindComponent(n);
    // The root itself does not count, so applying a further definition with the same name does not
    // add a suffix.
    return other && other != root_;
  };
  if (!taken(name)) return name;
  for (int i = 1;; ++i) {
    std::string candidate = name + "_" + std::to_string(i);
    if (!taken(candidate)) return candidate;
  }
}

void TReader::Apply(const DfmDocument& doc) {
  file_ = doc.file;
  const DfmObject& o = doc.root;
  if (!o.name.empty()) {
    // Kept because the root may get another name: stored as F_X but renamed F_X_1, it must still
    // be found by references to F_X.
    storedRootNames_.push_back(o.name);
    root_->SetName(UniqueRootName(o.name));
  }
  ApplyProperties(o, root_);
  for (auto& child : o.children) ApplyObject(child, nullptr, root_);
}

void TReader::ApplyProperties(const DfmObject& o, TComponent* target) {
  for (auto& p : o.properties) {
    bool known;
    try {
      known = target->SetProperty(*this, p.name, p.value);
    } catch (const EDefinitionError&) {
      // Already carries its file and line. Other exceptions are wrapped below, with the property's
      // line and name added.
      throw;
    } catch (const Exception& e) {
      Fail(p.line, p.name + ": " + e.Message);
    }
    if (!known)
      Fail(p.line, "unknown property " + p.name + " of " +
                       (target->Name().empty() ? target->ClassName() : target->Name() + ": " + target->ClassName()));
  }
}

TComponent* TReader::CreateChild(const DfmObject& o, TComponent* parent) {
  const TClassInfo* cls = FindClass(o.className);
  if (!cls || !cls->Create) Fail(o.line, "unknown class " + o.className);
  if (o.name.empty()) Fail(o.line, "object of class " + o.className + " has no name");
  // Every created component is owned by the root, whatever its parent, so names must be unique
  // across the whole window and not just among siblings.
  if (root_->FindComponent(o.name)) Fail(o.line, "a component named " + o.name + " already exists");
  // Held by the smart pointer until the end, so a failure while naming or adopting it deletes the
  // half-built component.
  std::unique_ptr<TComponent> c(cls->Create(root_));
  c->BeginLoading();
  c->SetName(o.name);
  parent->AdoptChild(c.get());
  created_.push_back(c.get());
  return c.release();
}

void TReader::ApplyObject(const DfmObject& o, TComponent*, TComponent* parent) {
  TComponent* target = nullptr;
  if (o.kind == DfmObject::Kind::Inherited) {
    // An inherited object changes a component that an earlier definition created, so nothing new
    // is made. Its class must be the stated one or descend from it.
    target = root_->FindComponent(o.name);
    if (!target) Fail(o.line, "inherited component " + o.name + " does not exist in the base definition");
    if (!SameText(target->ClassName(), o.className) && !target->InheritsFrom(o.className))
      Fail(o.line, "inherited component " + o.name + " is a " + target->ClassName() + ", not " + o.className);
  } else {
    target = CreateChild(o, parent);
  }
  ApplyProperties(o, target);
  for (auto& child : o.children) ApplyObject(child, nullptr, target);
}

void TReader::Finish() {
  // Taken out of the member first, so a later call does not run the same assignments again.
  auto fixups = std::move(fixups_);
  fixups_.clear();
  for (auto& f : fixups) {
    // The root answers to its present name and to each name stored for it, before the components
    // are searched.
    bool isRoot = SameText(f.name, root_->Name());
    for (auto& n : storedRootNames_) isRoot = isRoot || SameText(f.name, n);
    TComponent* c = isRoot ? root_ : root_->FindComponent(f.name);
    if (!c) throw EDefinitionError(f.file, f.line, "component " + f.name + " does not exist");
    try {
      f.assign(c);
    } catch (const EDefinitionError&) {
      throw;
    } catch (const Exception& e) {
      throw EDefinitionError(f.file, f.line, f.name + ": " + e.Message);
    }
  }
}

// ---- embedded definitions ----

namespace {
struct Definitions {
  std::mutex lock;
  std::vector<std::pair<std::string, std::string>> texts;  // file, text
  std::vector<std::unique_ptr<DfmDocument>> parsed;
  // Index of the first text not parsed yet; everything before it has its document in parsed.
  size_t parsedCount = 0;
};
Definitions& definitions() {
  static Definitions d;
  return d;
}
}  // namespace

void RegisterDefinition(const char* fileName, const char* text, std::size_t size) {
  auto& d = definitions();
  std::lock_guard g(d.lock);
  // Copies the text and does not parse it, so a malformed definition raises at a lookup and not
  // here.
  d.texts.emplace_back(fileName, std::string(text, size));
}

const DfmDocument* FindDefinition(std::string_view className) {
  auto& d = definitions();
  std::lock_guard g(d.lock);
  // Parses everything still waiting before searching. The counter moves on only after a success,
  // so a text that fails to parse raises again at the next call.
  while (d.parsedCount < d.texts.size()) {
    auto& [file, text] = d.texts[d.parsedCount];
    d.parsed.push_back(std::make_unique<DfmDocument>(ParseDfm(text, file)));
    ++d.parsedCount;
  }
  // The first registered definition of a class wins. Documents are held by pointer, so a returned
  // one stays in place as the list grows.
  for (auto& doc : d.parsed)
    if (SameText(doc->root.className, className)) return doc.get();
  return nullptr;
}

void InitInheritedComponent(TComponent* root) {
  std::vector<const TClassInfo*> chain;
  for (const TClassInfo* c = &root->ClassInfo(); c; c = c->Parent()) chain.push_back(c);
  TReader reader(root);
  root->BeginLoading();
  // The chain was collected from the class up to its base and is walked backwards: a derived
  // definition can only change inherited components that the base definition has already created.
  // Classes without a definition are skipped.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    const DfmDocument* doc = FindDefinition((*it)->Name);
    if (!doc) continue;
    bool isBase = doc->root.kind == DfmObject::Kind::Object;
    (void)isBase;
    reader.Apply(*doc);
  }
  reader.Finish();
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    // Links each declared field to the component of the same name. The setter returns false when
    // the component's type does not fit the field.
    for (auto& [name, set] : (*it)->Fields) {
      TComponent* c = root->FindComponent(name);
      if (!c)
        throw EReadError((*it)->Name + ": component " + name + " is missing from the window definition");
      if (!set(root, c))
        throw EReadError((*it)->Name + ": component " + name + " is a " + c->ClassName() + " of another kind");
    }
  }
  // Components are told before the root, so the root's Loaded can count on them being finished.
  // The count is read again each round, which includes components added meanwhile.
  for (int i = 0; i < root->ComponentCount(); ++i) root->Components(i)->Loaded();
  root->Loaded();
}

}  // namespace korva

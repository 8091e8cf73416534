// TReader applies parsed window definitions to components: creates the
// objects a definition names, finds the inherited ones, sets properties,
// binds handlers by name on the root's class and resolves references to
// other components once the whole definition is read.
#pragma once
#include <functional>
#include <string>
#include <vector>
#include "ui/Component.h"
#include "ui/Dfm.h"
#include "ui/Types.h"

namespace korva {

class TStringList;

class TReader {
public:
  explicit TReader(TComponent* root) : root_(root) {}

  // Applies one document (a base class's or a derived class's definition).
  void Apply(const DfmDocument& doc);
  // Resolves the references collected so far; call after the last Apply.
  void Finish();

  TComponent* Root() const { return root_; }
  const std::string& File() const { return file_; }

  [[noreturn]] void Fail(const DfmValue& v, const std::string& what) const;
  [[noreturn]] void Fail(int line, const std::string& what) const;

  // Typed access to values; a wrong kind is an error naming file and line.
  std::int64_t Int(const DfmValue& v) const;
  int Int32(const DfmValue& v) const;
  double Float(const DfmValue& v) const;
  std::string Str(const DfmValue& v) const;
  std::string Ident(const DfmValue& v) const;
  bool Bool(const DfmValue& v) const;
  TColor Color(const DfmValue& v) const;
  std::vector<std::string> Set(const DfmValue& v) const;
  void Strings(const DfmValue& v, TStringList& out) const;
  template <class E>
  E Enum(const DfmValue& v, std::initializer_list<std::pair<const char*, E>> names) const {
    std::string id = Ident(v);
    for (auto& [n, e] : names)
      if (EqualsIgnoreCase(n, id)) return e;
    Fail(v, "unknown value " + id);
  }

  // A handler of the root's class, bound to the root, as the event's type.
  template <class Fn>
  Fn Event(const DfmValue& v) const {
    std::any bound = BindMethod(v);
    if (auto* fn = std::any_cast<Fn>(&bound)) return *fn;
    Fail(v, "handler " + v.s + " does not fit this event");
  }

  // A reference to another component of the window, resolved by Finish.
  void Reference(const DfmValue& v, std::function<void(TComponent*)> assign);

private:
  static bool EqualsIgnoreCase(const char* a, const std::string& b);
  std::any BindMethod(const DfmValue& v) const;
  void ApplyObject(const DfmObject& o, TComponent* target, TComponent* parent);
  void ApplyProperties(const DfmObject& o, TComponent* target);
  TComponent* CreateChild(const DfmObject& o, TComponent* parent);
  std::string UniqueRootName(const std::string& name) const;

  std::vector<std::string> storedRootNames_;  // as the definitions name the root
  struct Fixup {
    std::string file;
    int line;
    std::string name;
    std::function<void(TComponent*)> assign;
  };
  TComponent* root_;
  std::string file_;
  std::vector<Fixup> fixups_;
  std::vector<TComponent*> created_;
};

// The embedded window definitions, by file name; the build puts each
// definition file beside its unit into the binary.
void RegisterDefinition(const char* fileName, const char* text, std::size_t size);
// The parsed definition whose root object has this class name, or nullptr.
const DfmDocument* FindDefinition(std::string_view className);

// Loads, for the root's class and each of its ancestors that has a
// definition, those definitions from the base down, binds the class's
// published fields, and calls Loaded on every component.
void InitInheritedComponent(TComponent* root);

}  // namespace korva

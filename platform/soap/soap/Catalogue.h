// TBindingCatalogue: one binding unit described as data - its service
// interfaces with their operations, and its data classes, arrays,
// enumerations and text types - parsed from the unit's catalogue text and
// registered with the two registries in the unit's fixed order:
//   1. every interface with its namespace and encoding, its default action
//      pattern (also when empty) and, for document style, its invoke option;
//   2. per operation, in declaration order, its method entry, the entries of
//      its parameters that have one, then the entry of its result element;
//   3. the data types in declaration order, each class's property entries
//      right after its class entry.
//
// Catalogue text, one declaration per line ("#" starts a comment):
//   unit <Name>
//   interface <Name> <ns>
//     encoding <text>             action <part>...    style document
//     entries wcf|literal|none    resultns <ns>
//     op <Name> -> <result>|none  (parameters follow)  or  op <Name> ?
//       in|inout|out <name> <type> [nillable]
//   ("op <Name> ?": the result is not known; the parameters that follow, if
//   any, are the ones known, and get their entries as usual)
//     method <op> <flags> <info>  paramentry <op> <param> <flags> <info>
//   pair <TypeClass> <ElementClass> <ns> [xml=<name>] [base=<class>]
//   class <Class> <ns> [xml=<name>] [base=<class>]
//     prop <name> <type> <flags> [item=<item element name>]
//   array <Type> <ns> [xml=<name>] of=<item type>
//   enum <Type> <ns> [xml=<name>] [values=<v1>,<v2>,...]
//   text <Type> <ns>              bytes <Type> <ns>
// A namespace or action part is "@dotnet", "@arrays", "@message",
// "@dc:<CLR namespace>" (a WCF data contract), another "@alias" the unit
// supplies, or literal text (quoted when empty or holding blanks).
//
// The "wcf" entry rule derives the entries from the parameter types: method
// entry [ReturnName="<op>Result"] with flags 5; text parameters flags 4 with
// no namespace; objects flags 4 in their class's namespace; arrays flags 4 in
// the item's namespace with its item name; enumerations and streams flags 0;
// integers, and booleans, decimals and dates unless marked nillable (then
// flags 4), get no entry; the result flags 4 in its class's namespace (or the
// interface's "resultns" where the operation is not described).
#pragma once
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>
#include "soap/InterfaceRegistry.h"
#include "soap/TypeRegistry.h"
#include "soap/Types.h"

namespace korva::soap {

struct TNamespaceAlias {
  std::string_view Alias;  // without the "@"
  std::string_view Uri;
};

class TBindingCatalogue {
public:
  // ESOAPError "<unit> line <n>: <problem>" when the text is malformed or
  // names a type it does not declare.
  explicit TBindingCatalogue(std::string_view text, std::span<const TNamespaceAlias> aliases = {});
  ~TBindingCatalogue();  // unregisters what is still registered
  TBindingCatalogue(const TBindingCatalogue&) = delete;
  TBindingCatalogue& operator=(const TBindingCatalogue&) = delete;

  const std::string& UnitName() const noexcept;
  const std::vector<std::unique_ptr<TIntfMetaData>>& Interfaces() const noexcept;
  const TIntfMetaData* FindInterface(std::string_view name) const noexcept;
  TTypeLibrary& Types() noexcept;
  const TTypeLibrary& Types() const noexcept;
  // The namespace a type of this unit is registered in.
  const std::string& NamespaceOf(const TRemotableType& type) const;

  // All or nothing: on failure every entry made so far is removed again.
  void Register(TInterfaceRegistry& interfaces = InterfaceRegistry(), TTypeRegistry& types = TypeRegistry());
  void Unregister() noexcept;
  bool Registered() const noexcept;

private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace korva::soap

// Writing the registered catalogue out as text.
#include "CatalogueDump.h"
#include <algorithm>
#include <sstream>
#include <vector>
#include "services/UDeDadosParaJSON.h"
#include "soap/InterfaceRegistry.h"
#include "soap/TypeRegistry.h"

namespace korva::services {

namespace {

using namespace korva::soap;

// Texts that may be empty or hold blanks are written quoted.
std::string Q(const std::string& s) { return "\"" + s + "\""; }

// The switch has no default, so a value outside the three enumerators falls through to the "?"
// after it.
const char* ModeName(TParamMode m) {
  switch (m) {
    case TParamMode::In: return "in";
    case TParamMode::InOut: return "inout";
    case TParamMode::Out: return "out";
  }
  return "?";
}

// Operations come from the interface's metadata, while the method and parameter entries come from
// the registry entry. An operation can therefore be listed above and have no row below.
void DumpInterface(std::ostream& out, const TIntfEntry& e) {
  const TIntfMetaData& intf = *e.Intf;
  out << "interface " << intf.Name() << "\n";
  out << "  unit " << intf.UnitName() << "\n";
  out << "  namespace " << Q(e.Namespace) << "\n";
  out << "  encoding " << Q(e.Encoding) << "\n";
  out << "  action " << Q(e.ActionPattern) << "\n";
  // A bit test: other options set beside ioDocument do not show in the text, and "default" means
  // only that this bit is clear.
  out << "  style " << (e.InvokeOptions & ioDocument ? "document" : "default") << "\n";
  out << "  documentation " << Q(e.Documentation) << "\n";
  out << "  external " << Q(e.ExternalName) << "\n";
  out << "  operations " << intf.Operations().size() << "\n";
  for (const TOperationInfo& op : intf.Operations()) {
    out << "  op " << op.Name;
    // An operation that is not described gets a remark in place of its result type. Parameters
    // that are known all the same are still written by the loop below, and the remark says so.
    if (!op.Described)
      out << (op.Params.empty() ? " (result and parameters not known)" : " (result not known; the known parameters follow)");
    else out << " -> " << (op.HasResult ? op.Result.TypeName : "none");
    out << "\n";
    for (const TParamInfo& p : op.Params)
      out << "    " << ModeName(p.Mode) << " " << p.Name << " " << p.TypeName << (p.Nillable ? " nillable" : "")
          << "\n";
  }
  // Method and parameter entries interleaved as they were registered.
  struct Row {
    std::uint64_t seq;
    std::string text;
  };
  // Methods and parameters are kept in two lists, so they are gathered here and put back in one
  // order by Seq. A method at 10, parameters at 11 and 12 and a method at 13 come out in just that
  // order. Seq itself is not written.
  std::vector<Row> rows;
  for (const TMethodEntry& m : e.Methods)
    rows.push_back({m.Seq, "method " + m.Operation + " flags " + std::to_string(m.Flags) + " external " +
                               Q(m.ExternalName) + " " + m.ReturnInfo});
  for (const TParamEntry& p : e.Params)
    rows.push_back({p.Seq, "param " + p.Operation + "." + p.Param + " flags " + std::to_string(p.Flags) +
                               " external " + Q(p.ExternalName) + " " + Q(p.Info)});
  // std::sort does not keep the order of equal elements, so the same text on each run depends on
  // sequence numbers that do not repeat.
  std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.seq < b.seq; });
  out << "  entries " << e.Methods.size() << " methods, " << e.Params.size() << " parameters\n";
  for (const Row& r : rows) out << "  " << r.text << "\n";
}

const char* KindName(TTypeKind k) {
  switch (k) {
    case TTypeKind::Class: return "class";
    case TTypeKind::Array: return "array";
    case TTypeKind::Enumeration: return "enum";
    case TTypeKind::Text: return "text";
    case TTypeKind::Bytes: return "bytes";
  }
  return "?";
}

// A property with a type of its own is shown by that type's name; without one, the name of its
// kind stands in.
std::string PropType(const TPropInfo& p) {
  return p.Type ? p.Type->Name() : std::string(PropKindName(p.Kind));
}

// Kind decides which subclass the entry's type is cast to. The class branch must return before the
// cast to TSimpleType further down, because static_cast checks nothing at run time.
void DumpType(std::ostream& out, const TTypeEntry& e) {
  const TRemotableType& t = *e.Type;
  out << KindName(t.Kind()) << " " << t.Name() << " name " << Q(e.Name) << " external " << Q(e.ExternalName)
      << " ns " << Q(e.Namespace);
  if (t.Kind() == TTypeKind::Class) {
    const auto& cls = static_cast<const TRemotableClass&>(t);
    if (cls.Parent()) out << " base " << cls.Parent()->Name();
    out << "\n";
    // Only what the class adds: its ancestors' properties come first.
    const std::size_t inherited = cls.Parent() ? cls.Parent()->Properties().size() : 0;
    // Starts after the inherited part: with 3 properties in the parent and 5 here, only indexes 3
    // and 4 are written. This relies on Properties() holding the parent's properties first, in
    // full.
    for (std::size_t i = inherited; i < cls.Properties().size(); ++i) {
      const TPropInfo& p = cls.Properties()[i];
      out << "  prop " << p.Name << " " << PropType(p) << " flags " << p.Flags << "\n";
    }
    return;
  }
  const auto& st = static_cast<const TSimpleType&>(t);
  if (t.Kind() == TTypeKind::Array)
    out << " of " << (st.ItemType ? st.ItemType->Name() : std::string(PropKindName(st.ItemKind))) << " item "
        << Q(st.ItemName);
  if (t.Kind() == TTypeKind::Enumeration) {
    out << " values";
    // An enumeration registered without values is marked, so that it can't be mistaken for a line
    // cut short.
    if (st.Values.empty()) out << " (not known)";
    for (const std::string& v : st.Values) out << " " << v;
  }
  out << "\n";
}

const char* TipoName(UDeDadosParaJSON::TJSONTipoCampo t) {
  using namespace UDeDadosParaJSON;
  switch (t) {
    case tpString: return "tpString";
    case tpNumeric: return "tpNumeric";
    case tpInteger: return "tpInteger";
    case tpBoolean: return "tpBoolean";
    case tpDate: return "tpDate";
    case tpDateTime: return "tpDateTime";
    case tpMoney: return "tpMoney";
  }
  return "?";
}

// A null table is written as "not built" and a table without rows as a count of 0, so the two
// states stay apart in the text. Strings(i) and Objects(i) describe the same row, and each row
// must have its object, which is dereferenced here.
void DumpTable(std::ostream& out, const char* name, const UDeDadosParaJSON::TCamposJSON* table) {
  if (!table) {
    out << "table " << name << " not built\n";
    return;
  }
  out << "table " << name << " " << table->Count() << "\n";
  for (int i = 0; i < table->Count(); ++i) {
    const UDeDadosParaJSON::TDeDadosParaJSON& m = *table->Objects(i);
    out << "  " << i << " key " << Q(table->Strings(i)) << " column " << Q(m.NomeColunaDataSet()) << " json "
        << Q(m.NomeColunaAPI()) << " " << TipoName(m.TipoDoCampoJSON()) << "\n";
  }
}

}  // namespace

std::string DumpRegisteredCatalogue() {
  std::ostringstream out;
  out << "# Interfaces, in registration order.\n";
  for (const auto& e : InterfaceRegistry().Entries()) {
    out << "\n";
    DumpInterface(out, *e);
  }

  out << "\n# Types, in registration order, with the property entries where they were made.\n";
  // Pointers are collected so that sorting leaves the registry's own lists alone. They are valid
  // only while the registry keeps its entries, so nothing may be unloaded before the text is
  // finished.
  std::vector<const TTypeEntry*> types;
  for (const auto& e : TypeRegistry().Entries()) types.push_back(e.get());
  std::vector<const TPropertyEntry*> props;
  for (const auto& p : TypeRegistry().PropertyEntries()) props.push_back(p.get());
  std::sort(types.begin(), types.end(), [](auto* a, auto* b) { return a->Seq < b->Seq; });
  std::sort(props.begin(), props.end(), [](auto* a, auto* b) { return a->Seq < b->Seq; });
  std::string unit;
  std::size_t next = 0;
  for (const TTypeEntry* t : types) {
    // Merges the two sorted lists: property entries made before this type are written first. With
    // types at 20 and 22 and a property entry at 21, the entry lands between them. As this runs
    // before the unit heading, entries left over from the previous unit stay under that unit.
    for (; next < props.size() && props[next]->Seq < t->Seq; ++next)
      out << "propentry " << props[next]->Class->Name() << "." << props[next]->Property << " "
          << props[next]->Info << "\n";
    if (t->Type->UnitName() != unit) {
      unit = t->Type->UnitName();
      out << "\nunit " << unit << "\n";
    }
    DumpType(out, *t);
  }
  // Property entries made after the last type have no later type to bring them out, so they are
  // written here.
  for (; next < props.size(); ++next)
    out << "propentry " << props[next]->Class->Name() << "." << props[next]->Property << " " << props[next]->Info
        << "\n";

  out << "\n# Key tables, in the order they are built.\n";
  using namespace UDeDadosParaJSON;
  DumpTable(out, "CamposTituloJSON", CamposTituloJSON());
  DumpTable(out, "CamposImpressaoJSON", CamposImpressaoJSON());
  DumpTable(out, "CamposCedenteJSON", CamposCedenteJSON());
  DumpTable(out, "CamposContaJSON", CamposContaJSON());
  DumpTable(out, "CamposConvenioJSON", CamposConvenioJSON());
  return out.str();
}

}  // namespace korva::services

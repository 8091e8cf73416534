// The invokable-interface registry.
#include "soap/InterfaceRegistry.h"
#include <algorithm>
#include <atomic>

namespace korva::soap {

// Keeps the process-wide list of invokable interfaces, with the action pattern, options and
// per-operation and per-parameter details attached to each, and answers lookups by name.
// RegisterInterface has to come first, because the other Register calls attach to an existing
// entry and throw without one. A parameter entry that describes an operation's result also needs
// that operation's method entry in place beforehand. The detail calls locate an entry by the
// address of its metadata object, while lookups go by interface name. Entries, methods and
// parameters draw from one rising counter, so their registration order can be compared across
// kinds.
std::uint64_t NextRegistrationSeq() noexcept {
  static std::atomic<std::uint64_t> seq{0};
  return ++seq;
}

// Reads one quoted value out of an annotation string. In [ReturnName="Sum"] the key is found at 1,
// so eq is 11, the value starts at 13 and the closing quote at 16 ends it, giving Sum. An absent
// key and a missing closing quote both give an empty string.
std::string InfoValue(std::string_view info, std::string_view key) {
  std::size_t at = 0;
  while ((at = info.find(key, at)) != std::string_view::npos) {
    // Demands a delimiter before the key, so that a search for ItemName does not match inside
    // ArrayItemName.
    bool starts = at > 0 && (info[at - 1] == '[' || info[at - 1] == ' ' || info[at - 1] == ',');
    std::size_t eq = at + key.size();
    if (starts && eq + 1 < info.size() && info[eq] == '=' && info[eq + 1] == '"') {
      std::size_t end = info.find('"', eq + 2);
      if (end == std::string_view::npos) return {};
      return std::string(info.substr(eq + 2, end - eq - 2));
    }
    at = eq;
  }
  return {};
}

std::string TMethodEntry::ReturnName() const { return InfoValue(ReturnInfo, "ReturnName"); }
std::string TParamEntry::Namespace() const { return InfoValue(Info, "Namespace"); }
std::string TParamEntry::ArrayItemName() const { return InfoValue(Info, "ArrayItemName"); }

const TOperationInfo* TIntfMetaData::FindOperation(std::string_view name) const noexcept {
  for (const TOperationInfo& op : ops_)
    if (op.Name == name) return &op;
  return nullptr;
}

// Throws before touching ops_ when the name is taken. Unique names are what let FindOperation stop
// at its first match.
TOperationInfo& TIntfMetaData::AddOperation(TOperationInfo op) {
  if (FindOperation(op.Name)) throw ESOAPError("Interface " + name_ + " declares " + op.Name + " twice");
  ops_.push_back(std::move(op));
  return ops_.back();
}

TInterfaceRegistry::TInterfaceRegistry() = default;
TInterfaceRegistry::~TInterfaceRegistry() = default;

TInterfaceRegistry& InterfaceRegistry() {
  // Never destroyed: units may still unregister while the process exits.
  static TInterfaceRegistry* registry = new TInterfaceRegistry;
  return *registry;
}

void TInterfaceRegistry::RegisterInterface(const TIntfMetaData& intf, std::string ns, std::string encoding,
                                           std::string documentation, std::string externalName,
                                           const void* owner) {
  // Checked before anything is built, so a duplicate name leaves the registry as it was.
  if (Find(intf.Name())) throw ESOAPError("Interface " + intf.Name() + " is already registered");
  auto e = std::make_unique<TIntfEntry>();
  // Only the address is kept. The metadata object must outlive its entry, because Find reads the
  // name through this pointer.
  e->Intf = &intf;
  e->Owner = owner;
  e->Namespace = std::move(ns);
  e->Encoding = std::move(encoding);
  e->Documentation = std::move(documentation);
  e->ExternalName = std::move(externalName);
  e->Seq = NextRegistrationSeq();
  entries_.push_back(std::move(e));
}

TIntfEntry& TInterfaceRegistry::EntryOf(const TIntfMetaData& intf) {
  for (auto& e : entries_)
    if (e->Intf == &intf) return *e;
  throw ESOAPError("Interface " + intf.Name() + " is not registered");
}

void TInterfaceRegistry::RegisterDefaultAction(const TIntfMetaData& intf, std::string pattern) {
  EntryOf(intf).ActionPattern = std::move(pattern);
}

void TInterfaceRegistry::RegisterInvokeOptions(const TIntfMetaData& intf, unsigned options) {
  EntryOf(intf).InvokeOptions = options;
}

void TInterfaceRegistry::RegisterMethodInfo(const TIntfMetaData& intf, std::string_view operation,
                                            std::string externalName, std::string returnInfo, unsigned flags) {
  TIntfEntry& e = EntryOf(intf);
  if (!intf.FindOperation(operation))
    throw ESOAPError("Interface " + intf.Name() + " has no operation " + std::string(operation));
  TMethodEntry m;
  m.Operation = operation;
  m.ExternalName = std::move(externalName);
  m.ReturnInfo = std::move(returnInfo);
  m.Flags = flags;
  m.Seq = NextRegistrationSeq();
  e.Methods.push_back(std::move(m));
}

void TInterfaceRegistry::RegisterParamInfo(const TIntfMetaData& intf, std::string_view operation,
                                           std::string_view param, std::string externalName, std::string info,
                                           unsigned flags) {
  TIntfEntry& e = EntryOf(intf);
  const TOperationInfo* op = intf.FindOperation(operation);
  if (!op) throw ESOAPError("Interface " + intf.Name() + " has no operation " + std::string(operation));
  bool known = std::any_of(op->Params.begin(), op->Params.end(), [&](const TParamInfo& p) { return p.Name == param; });
  // A name that is not among Params may still be the result's. It is accepted only if it equals
  // the ReturnName passed earlier to RegisterMethodInfo, so registering the result before the
  // method throws.
  if (!known && op->HasResult) {
    const TMethodEntry* m = FindMethodEntry(intf.Name(), operation);
    known = m && m->ReturnName() == param;
  }
  if (!known)
    throw ESOAPError("Operation " + intf.Name() + "." + op->Name + " has no parameter or result " + std::string(param));
  TParamEntry p;
  p.Operation = operation;
  p.Param = param;
  p.ExternalName = std::move(externalName);
  p.Info = std::move(info);
  p.Flags = flags;
  p.Seq = NextRegistrationSeq();
  e.Params.push_back(std::move(p));
}

void TInterfaceRegistry::UnregisterInterface(const TIntfMetaData& intf) {
  std::erase_if(entries_, [&](const auto& e) { return e->Intf == &intf; });
}

// Compares the owner pointer without dereferencing it. Pointers obtained earlier from Find for the
// removed entries dangle afterwards.
void TInterfaceRegistry::UnregisterOwner(const void* owner) {
  std::erase_if(entries_, [&](const auto& e) { return e->Owner == owner; });
}

const TIntfEntry* TInterfaceRegistry::Find(std::string_view interfaceName) const noexcept {
  for (const auto& e : entries_)
    if (e->Intf->Name() == interfaceName) return e.get();
  return nullptr;
}

// Builds the action from the registered pattern: urn:Calc#%operationName% with operation Add
// becomes urn:Calc#Add. A pattern without the marker comes back unchanged.
std::string TInterfaceRegistry::ActionOf(std::string_view interfaceName, std::string_view operation) const {
  const TIntfEntry* e = Find(interfaceName);
  if (!e) throw ESOAPError("Interface " + std::string(interfaceName) + " is not registered");
  if (!e->Intf->FindOperation(operation))
    throw ESOAPError("Interface " + std::string(interfaceName) + " has no operation " + std::string(operation));
  static constexpr std::string_view kMarker = "%operationName%";
  std::string action = e->ActionPattern;
  // Stepping over the inserted name keeps it from being scanned again, so the loop ends even if
  // the name itself contained the marker.
  for (std::size_t at = 0; (at = action.find(kMarker, at)) != std::string::npos; at += operation.size())
    action.replace(at, kMarker.size(), operation);
  return action;
}

// If an operation was registered more than once, the earliest entry is returned.
const TMethodEntry* TInterfaceRegistry::FindMethodEntry(std::string_view interfaceName,
                                                        std::string_view operation) const noexcept {
  const TIntfEntry* e = Find(interfaceName);
  if (!e) return nullptr;
  for (const TMethodEntry& m : e->Methods)
    if (m.Operation == operation) return &m;
  return nullptr;
}

const TParamEntry* TInterfaceRegistry::FindParamEntry(std::string_view interfaceName, std::string_view operation,
                                                      std::string_view param) const noexcept {
  const TIntfEntry* e = Find(interfaceName);
  if (!e) return nullptr;
  for (const TParamEntry& p : e->Params)
    if (p.Operation == operation && p.Param == param) return &p;
  return nullptr;
}

}  // namespace korva::soap

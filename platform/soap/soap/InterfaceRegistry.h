// The invokable-interface registry: for each service interface its
// namespace, encoding, default SOAP action pattern and invoke options, and
// the optional per-operation method entries and per-parameter entries that
// name result elements, element namespaces and array items.
// Registration happens while the module loads and unloads, on that thread.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>
#include "soap/Types.h"

namespace korva::soap {

enum class TParamMode { In, InOut, Out };

// Parameter and result types of the operations.
enum class TParamKind {
  Text, Int, Long, Boolean, DateTime, Decimal, UnsignedByte,
  Variant,  // a variant data packet
  Stream,   // a raw message body
  Type,     // a class, array or enumeration of the unit (TypeName, Type)
};

struct TParamInfo {
  std::string Name;
  TParamMode Mode = TParamMode::In;
  TParamKind Kind = TParamKind::Text;
  std::string TypeName;                  // as declared
  const TRemotableType* Type = nullptr;  // for TParamKind::Type
  bool Nillable = false;                 // a value parameter that may carry nil
};

struct TOperationInfo {
  std::string Name;
  bool Described = true;          // false: the result is not known, nor every parameter
  std::vector<TParamInfo> Params;
  bool HasResult = false;
  TParamInfo Result;              // Name empty; kind and type of the result
};

// The method information of one service interface, in declaration order.
class TIntfMetaData {
public:
  TIntfMetaData(std::string name, std::string unitName) : name_(std::move(name)), unit_(std::move(unitName)) {}
  const std::string& Name() const noexcept { return name_; }
  const std::string& UnitName() const noexcept { return unit_; }
  const std::vector<TOperationInfo>& Operations() const noexcept { return ops_; }
  const TOperationInfo* FindOperation(std::string_view name) const noexcept;
  TOperationInfo& AddOperation(TOperationInfo op);

private:
  std::string name_, unit_;
  std::vector<TOperationInfo> ops_;
};

enum : unsigned { ioDefault = 0, ioDocument = 1 };

struct TMethodEntry {
  std::string Operation;
  std::string ExternalName;
  std::string ReturnInfo;  // [ReturnName="..."]
  unsigned Flags = 0;
  std::uint64_t Seq = 0;
  std::string ReturnName() const;  // the quoted name of ReturnInfo, "" when none
};

struct TParamEntry {
  std::string Operation;
  std::string Param;       // a parameter, or the result under its return name
  std::string ExternalName;
  std::string Info;        // [Namespace="...", ArrayItemName="..."]
  unsigned Flags = 0;
  std::uint64_t Seq = 0;
  std::string Namespace() const;
  std::string ArrayItemName() const;
};

struct TIntfEntry {
  const TIntfMetaData* Intf = nullptr;
  const void* Owner = nullptr;
  std::string Namespace;
  std::string Encoding;
  std::string Documentation;
  std::string ExternalName;
  std::string ActionPattern;  // "%operationName%" stands for the operation
  unsigned InvokeOptions = ioDefault;
  std::uint64_t Seq = 0;
  std::vector<TMethodEntry> Methods;
  std::vector<TParamEntry> Params;
};

class TInterfaceRegistry {
public:
  TInterfaceRegistry();
  ~TInterfaceRegistry();
  TInterfaceRegistry(const TInterfaceRegistry&) = delete;
  TInterfaceRegistry& operator=(const TInterfaceRegistry&) = delete;

  // ESOAPError when an interface of that name is already registered.
  void RegisterInterface(const TIntfMetaData& intf, std::string ns, std::string encoding,
                         std::string documentation = {}, std::string externalName = {},
                         const void* owner = nullptr);
  void RegisterDefaultAction(const TIntfMetaData& intf, std::string pattern);
  void RegisterInvokeOptions(const TIntfMetaData& intf, unsigned options);
  // The operation must be one of the interface's; a parameter entry names
  // a parameter of it or its result element (the method entry's return name).
  void RegisterMethodInfo(const TIntfMetaData& intf, std::string_view operation, std::string externalName,
                          std::string returnInfo, unsigned flags);
  void RegisterParamInfo(const TIntfMetaData& intf, std::string_view operation, std::string_view param,
                         std::string externalName, std::string info, unsigned flags);

  void UnregisterInterface(const TIntfMetaData& intf);
  void UnregisterOwner(const void* owner);  // every interface registered by that owner

  const TIntfEntry* Find(std::string_view interfaceName) const noexcept;
  const std::vector<std::unique_ptr<TIntfEntry>>& Entries() const noexcept { return entries_; }

  // The pattern with the operation's name in place of "%operationName%";
  // "" when the interface has no action. ESOAPError for unknown names.
  std::string ActionOf(std::string_view interfaceName, std::string_view operation) const;
  const TMethodEntry* FindMethodEntry(std::string_view interfaceName, std::string_view operation) const noexcept;
  const TParamEntry* FindParamEntry(std::string_view interfaceName, std::string_view operation,
                                    std::string_view param) const noexcept;

private:
  TIntfEntry& EntryOf(const TIntfMetaData& intf);
  std::vector<std::unique_ptr<TIntfEntry>> entries_;
};

TInterfaceRegistry& InterfaceRegistry();

// A rising stamp shared by both registries, so registration order can be
// compared across them.
std::uint64_t NextRegistrationSeq() noexcept;

// The quoted value of `key` in an information text such as
// [Namespace="x", ArrayItemName="y"]; "" when absent.
std::string InfoValue(std::string_view info, std::string_view key);

}  // namespace korva::soap

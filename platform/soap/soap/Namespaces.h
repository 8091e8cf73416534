// Well-known namespaces of the services the bindings talk to: the one .NET
// web services declare when they set none, and the WCF serialization ones.
#pragma once
#include <string>
#include <string_view>

namespace korva::soap {

inline constexpr std::string_view kDotNetDefaultNamespace = "http://tempuri.org/";
// WCF data contracts live under this base followed by the CLR namespace.
inline constexpr std::string_view kDataContractBase = "http://schemas.datacontract.org/2004/07/";
inline constexpr std::string_view kWcfArraysNamespace = "http://schemas.microsoft.com/2003/10/Serialization/Arrays";
inline constexpr std::string_view kWcfMessageNamespace = "http://schemas.microsoft.com/Message";

inline std::string DataContractNamespace(std::string_view clrNamespace) {
  std::string ns(kDataContractBase);
  ns += clrNamespace;
  return ns;
}

}  // namespace korva::soap

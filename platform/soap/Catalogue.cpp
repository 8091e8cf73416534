// Binding catalogues: parsing the unit's text, building its descriptions,
// deriving the registration entries and registering them in order.
#include "soap/Catalogue.h"
#include <charconv>
#include <deque>
#include <unordered_map>
#include <unordered_set>
#include "soap/Namespaces.h"
#include "soap/XmlWriter.h"

namespace korva::soap {

namespace {

struct Line {
  int Number = 0;
  std::vector<std::string> Tokens;
};

// Whitespace-separated tokens viewing the line; "..." quotes a token (\" and
// \\ inside). Unescaped copies go to `store`, which keeps them in place.
void Tokenize(std::string_view s, int number, const std::string& unit, std::vector<std::string_view>& out,
              std::deque<std::string>& store) {
  out.clear();
  store.clear();
  std::size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\r')) ++i;
    if (i >= s.size() || s[i] == '#') break;
    if (s[i] == '"') {
      std::size_t start = ++i;
      bool escaped = false;
      while (i < s.size() && s[i] != '"') {
        if (s[i] == '\\') escaped = true, ++i;
        ++i;
      }
      if (i >= s.size()) throw ESOAPError(unit + " line " + std::to_string(number) + ": unterminated quote");
      std::string_view raw = s.substr(start, i - start);
      ++i;
      if (!escaped) {
        out.push_back(raw);
        continue;
      }
      std::string& tok = store.emplace_back();
      for (std::size_t j = 0; j < raw.size(); ++j) tok += raw[j] == '\\' ? raw[++j] : raw[j];
      out.push_back(tok);
    } else {
      std::size_t start = i;
      while (i < s.size() && s[i] != ' ' && s[i] != '\t' && s[i] != '\r') ++i;
      out.push_back(s.substr(start, i - start));
    }
  }
}

struct EntryDecl {
  bool Method = false;
  std::string Operation, Param, Info;
  unsigned Flags = 0;
};

struct IntfDecl {
  TIntfMetaData* Meta = nullptr;
  std::string Namespace, Encoding, Action, ResultNamespace;
  bool Document = false;
  enum { None, Wcf, Literal } Rule = None;
  std::vector<EntryDecl> Entries;
  int Line = 0;
};

struct PropDecl {
  std::string Name, Type, Item;
  unsigned Flags = 0;
  int Line = 0;
};

struct TypeDecl {
  std::string Keyword;  // pair, class, array, enum, text, bytes
  std::string Name, Element, Namespace, Xml, Base, Of, Values;
  std::vector<PropDecl> Props;
  int Line = 0;
  TRemotableType* Type = nullptr;
  TRemotableClass* ElementClass = nullptr;
  std::string XmlName() const {
    if (!Xml.empty()) return Xml;
    return Keyword == "pair" ? Element : Name;
  }
};

// A registry call replayed by Register().
struct Step {
  enum Kind { Class, Type, Prop } K;
  const TRemotableType* T;
  const std::string* Ns;  // interned; null for property entries
  std::string Name, Ext;
};

}  // namespace

struct TBindingCatalogue::Impl {
  std::string unit;
  std::vector<std::unique_ptr<TIntfMetaData>> interfaces;
  std::vector<IntfDecl> intfDecls;
  std::vector<TypeDecl> typeDecls;
  std::shared_ptr<TTypeLibrary> library;
  std::unordered_set<std::string> nsPool;  // each namespace once; nodes never move
  std::unordered_map<const TRemotableType*, const std::string*> namespaces;
  std::unordered_map<const TRemotableType*, std::string> xmlNames;
  std::vector<Step> typeSteps;
  std::span<const TNamespaceAlias> aliases;
  TInterfaceRegistry* intfRegistry = nullptr;
  TTypeRegistry* typeRegistry = nullptr;
  int line = 0;

  [[noreturn]] void Fail(const std::string& what, int at = 0) const {
    throw ESOAPError(unit + " line " + std::to_string(at ? at : line) + ": " + what);
  }

  std::string Namespace(std::string_view tok) const {
    if (tok.empty() || tok[0] != '@') return std::string(tok);
    std::string_view alias = tok.substr(1);
    if (alias == "dotnet") return std::string(kDotNetDefaultNamespace);
    if (alias == "arrays") return std::string(kWcfArraysNamespace);
    if (alias == "message") return std::string(kWcfMessageNamespace);
    if (alias.starts_with("dc:")) {
      if (alias.size() == 3) Fail("a data contract needs its CLR namespace");
      return DataContractNamespace(alias.substr(3));
    }
    for (const TNamespaceAlias& a : aliases)
      if (a.Alias == alias) return std::string(a.Uri);
    Fail("unknown namespace alias " + std::string(tok));
  }

  static unsigned Flags(std::string_view tok, const Impl& self) {
    unsigned v = 0;
    auto [p, ec] = std::from_chars(tok.data(), tok.data() + tok.size(), v);
    if (ec != std::errc() || p != tok.data() + tok.size() || v > 255) self.Fail("bad flags " + std::string(tok));
    return v;
  }

  struct Attrs {
    std::string_view xml, base, of, values;
  };
  // key=value attributes from position `from` on.
  Attrs Attributes(const std::vector<std::string_view>& t, std::size_t from,
                   std::initializer_list<std::string_view> allowed) const {
    Attrs out;
    for (std::size_t i = from; i < t.size(); ++i) {
      std::size_t eq = t[i].find('=');
      if (eq == std::string_view::npos || eq == 0) Fail("expected key=value, found " + std::string(t[i]));
      std::string_view key = t[i].substr(0, eq), value = t[i].substr(eq + 1);
      bool ok = false;
      for (std::string_view a : allowed) ok = ok || a == key;
      if (!ok) Fail("unknown attribute " + std::string(key));
      std::string_view* slot = key == "xml" ? &out.xml : key == "base" ? &out.base : key == "of" ? &out.of : &out.values;
      if (!slot->empty()) Fail("attribute " + std::string(key) + " given twice");
      *slot = value;
    }
    return out;
  }

  void Parse(std::string_view text);
  void ParseLine(const std::vector<std::string_view>& t, IntfDecl*& intf, TOperationInfo*& op, TypeDecl*& type);
  void Build();
  void BuildProperties(TypeDecl& d);
  void ResolveOperations();
  void DeriveEntries(IntfDecl& d);
  std::string NsInfo(const TRemotableType* type) const;
  const std::string& Intern(const std::string& ns) { return *nsPool.insert(ns).first; }
};

void TBindingCatalogue::Impl::Parse(std::string_view text) {
  IntfDecl* intf = nullptr;
  TOperationInfo* op = nullptr;
  TypeDecl* type = nullptr;
  std::size_t pos = 0;
  line = 0;
  std::vector<std::string_view> tokens;
  std::deque<std::string> unescaped;
  static const std::string kNoUnit = "catalogue";
  while (pos <= text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    ++line;
    Tokenize(text.substr(pos, end - pos), line, unit.empty() ? kNoUnit : unit, tokens, unescaped);
    pos = end + 1;
    if (tokens.empty()) continue;
    if (unit.empty()) {
      if (tokens[0] != "unit" || tokens.size() != 2 || tokens[1].empty())
        throw ESOAPError("catalogue line " + std::to_string(line) + ": expected \"unit <name>\"");
      unit = tokens[1];
      library = std::make_shared<TTypeLibrary>(unit);
      continue;
    }
    ParseLine(tokens, intf, op, type);
  }
  if (unit.empty()) throw ESOAPError("catalogue: empty text");
}

void TBindingCatalogue::Impl::ParseLine(const std::vector<std::string_view>& t, IntfDecl*& intf, TOperationInfo*& op,
                                        TypeDecl*& type) {
  const std::string_view k = t[0];
  const std::string kw(k);
  auto need = [&](std::size_t n) {
    if (t.size() < n) Fail(kw + ": missing values");
  };
  auto exactly = [&](std::size_t n) {
    if (t.size() != n) Fail(kw + ": expected " + std::to_string(n - 1) + " values");
  };
  auto inInterface = [&]() -> IntfDecl& {
    if (!intf) Fail(kw + " outside an interface");
    return *intf;
  };
  auto str = [](std::string_view v) { return std::string(v); };

  if (k == "interface") {
    exactly(3);
    if (!typeDecls.empty()) Fail("interfaces come before the types");
    for (const auto& i : interfaces)
      if (i->Name() == t[1]) Fail("interface " + str(t[1]) + " declared twice");
    interfaces.push_back(std::make_unique<TIntfMetaData>(str(t[1]), unit));
    intf = &intfDecls.emplace_back();
    intf->Meta = interfaces.back().get();
    intf->Namespace = Namespace(t[2]);
    intf->Line = line;
    op = nullptr;
    type = nullptr;
  } else if (k == "encoding") {
    exactly(2);
    inInterface().Encoding = t[1];
  } else if (k == "action") {
    need(2);
    std::string action;
    for (std::size_t i = 1; i < t.size(); ++i) action += Namespace(t[i]);
    inInterface().Action = std::move(action);
  } else if (k == "style") {
    exactly(2);
    if (t[1] != "document") Fail("unknown style " + str(t[1]));
    inInterface().Document = true;
  } else if (k == "entries") {
    exactly(2);
    IntfDecl& d = inInterface();
    if (t[1] == "wcf") d.Rule = IntfDecl::Wcf;
    else if (t[1] == "literal") d.Rule = IntfDecl::Literal;
    else if (t[1] == "none") d.Rule = IntfDecl::None;
    else Fail("unknown entry rule " + str(t[1]));
  } else if (k == "resultns") {
    exactly(2);
    inInterface().ResultNamespace = Namespace(t[1]);
  } else if (k == "op") {
    IntfDecl& d = inInterface();
    TOperationInfo info;
    if (t.size() == 3 && t[2] == "?") {
      info.Name = t[1];
      info.Described = false;
    } else if (t.size() == 4 && t[2] == "->") {
      info.Name = t[1];
      if (t[3] != "none") {
        info.HasResult = true;
        info.Result.TypeName = t[3];
      }
    } else {
      Fail("expected \"op <name> -> <result>\" or \"op <name> ?\"");
    }
    try {
      op = &d.Meta->AddOperation(std::move(info));
    } catch (const ESOAPError& e) {
      Fail(e.Message);
    }
  } else if (k == "in" || k == "inout" || k == "out") {
    if (t.size() != 3 && !(t.size() == 4 && t[3] == "nillable")) Fail(kw + " <name> <type> [nillable]");
    if (!op) Fail("parameter outside an operation");
    for (const auto& p : op->Params)
      if (p.Name == t[1]) Fail("parameter " + str(t[1]) + " declared twice");
    TParamInfo& p = op->Params.emplace_back();
    p.Name = t[1];
    p.Mode = k == "in" ? TParamMode::In : k == "inout" ? TParamMode::InOut : TParamMode::Out;
    p.TypeName = t[2];
    p.Nillable = t.size() == 4;
  } else if (k == "method") {
    exactly(4);
    IntfDecl& d = inInterface();
    d.Entries.push_back(EntryDecl{true, str(t[1]), {}, str(t[3]), Flags(t[2], *this)});
  } else if (k == "paramentry") {
    exactly(5);
    IntfDecl& d = inInterface();
    d.Entries.push_back(EntryDecl{false, str(t[1]), str(t[2]), str(t[4]), Flags(t[3], *this)});
  } else if (k == "pair" || k == "class" || k == "array" || k == "enum" || k == "text" || k == "bytes") {
    intf = nullptr;
    op = nullptr;
    TypeDecl& d = typeDecls.emplace_back();
    type = &d;
    d.Keyword = k;
    d.Line = line;
    std::size_t attrsFrom;
    if (k == "pair") {
      need(4);
      d.Name = t[1];
      d.Element = t[2];
      d.Namespace = Namespace(t[3]);
      attrsFrom = 4;
    } else {
      need(3);
      d.Name = t[1];
      d.Namespace = Namespace(t[2]);
      attrsFrom = 3;
    }
    Attrs a;
    if (k == "pair" || k == "class") a = Attributes(t, attrsFrom, {"xml", "base"});
    else if (k == "array") a = Attributes(t, attrsFrom, {"xml", "of"});
    else if (k == "enum") a = Attributes(t, attrsFrom, {"xml", "values"});
    else a = Attributes(t, attrsFrom, {"xml"});
    d.Xml = a.xml;
    d.Base = a.base;
    d.Of = a.of;
    d.Values = a.values;
    if (k == "array" && d.Of.empty()) Fail("an array needs of=<item type>");
  } else if (k == "prop") {
    if (!type || (type->Keyword != "pair" && type->Keyword != "class")) Fail("prop outside a class");
    if (t.size() != 4 && t.size() != 5) Fail("prop <name> <type> <flags> [item=<name>]");
    PropDecl p{str(t[1]), str(t[2]), {}, Flags(t[3], *this), line};
    if (!IsXmlName(p.Name)) Fail("\"" + p.Name + "\" is not an element name");
    if (t.size() == 5) {
      if (!t[4].starts_with("item=") || t[4].size() == 5) Fail("expected item=<name>");
      p.Item = t[4].substr(5);
      if (!IsXmlName(p.Item)) Fail("\"" + p.Item + "\" is not an element name");
    }
    type->Props.push_back(std::move(p));
  } else {
    Fail("unknown declaration " + kw);
  }
}

namespace {

bool PrimitiveProp(std::string_view name, TPropKind& kind) {
  static const std::pair<std::string_view, TPropKind> table[] = {
      {"text", TPropKind::Text},       {"short", TPropKind::Int16},       {"int", TPropKind::Int32},
      {"long", TPropKind::Int64},      {"double", TPropKind::Double},     {"boolean", TPropKind::Boolean},
      {"byte", TPropKind::Byte},       {"decimal", TPropKind::Decimal},   {"dateTime", TPropKind::DateTime},
      {"xmldoc", TPropKind::XmlDocument}, {"variant", TPropKind::XmlDocument},
  };
  for (const auto& [n, k] : table)
    if (n == name) {
      kind = k;
      return true;
    }
  return false;
}

std::string_view PrimitiveItemName(TPropKind k) {
  switch (k) {
    case TPropKind::Int16: return "short";
    case TPropKind::Int32: return "int";
    case TPropKind::Int64: return "long";
    case TPropKind::Boolean: return "boolean";
    case TPropKind::Double: return "double";
    case TPropKind::XmlDocument: return "anyType";
    default: return "string";
  }
}

}  // namespace

void TBindingCatalogue::Impl::Build() {
  // Types first, in declaration order; a base class must come before.
  for (TypeDecl& d : typeDecls) {
    line = d.Line;
    try {
      if (d.Keyword == "pair" || d.Keyword == "class") {
        const TRemotableClass* parent = nullptr;
        if (!d.Base.empty()) {
          parent = library->FindClass(d.Base);
          if (!parent) Fail("base class " + d.Base + " must be declared before " + d.Name);
        }
        TRemotableClass& cls = library->AddClass(d.Name, parent);
        d.Type = &cls;
        namespaces[&cls] = &Intern(d.Namespace);
        xmlNames[&cls] = d.XmlName();
        if (d.Keyword == "pair") {
          d.ElementClass = &library->AddClass(d.Element, &cls);
          namespaces[d.ElementClass] = namespaces[&cls];
          xmlNames[d.ElementClass] = d.XmlName();
        }
      } else {
        TTypeKind kind = d.Keyword == "array" ? TTypeKind::Array
                       : d.Keyword == "enum"  ? TTypeKind::Enumeration
                       : d.Keyword == "text"  ? TTypeKind::Text
                                              : TTypeKind::Bytes;
        TSimpleType& st = library->AddSimpleType(kind, d.Name);
        d.Type = &st;
        namespaces[&st] = &Intern(d.Namespace);
        xmlNames[&st] = d.XmlName();
        if (kind == TTypeKind::Bytes) st.ItemKind = TPropKind::Byte, st.ItemName = "byte";
        for (std::size_t at = 0; !d.Values.empty() && at <= d.Values.size();) {
          std::size_t comma = d.Values.find(',', at);
          if (comma == std::string::npos) comma = d.Values.size();
          if (comma == at) Fail("empty enumeration value");
          st.Values.push_back(d.Values.substr(at, comma - at));
          at = comma + 1;
        }
      }
    } catch (const ESOAPError& e) {
      if (e.Message.starts_with(unit + " line")) throw;
      Fail(e.Message);
    }
  }
  // Array items, now that every type exists.
  for (TypeDecl& d : typeDecls) {
    if (d.Keyword != "array") continue;
    line = d.Line;
    auto& st = static_cast<TSimpleType&>(*d.Type);
    TPropKind kind;
    if (PrimitiveProp(d.Of, kind)) {
      if (kind == TPropKind::Decimal || kind == TPropKind::DateTime) Fail("arrays of " + d.Of + " are not supported");
      st.ItemKind = kind;
      st.ItemName = PrimitiveItemName(kind);
    } else if (const TRemotableType* item = library->Find(d.Of)) {
      if (item->Kind() != TTypeKind::Class && item->Kind() != TTypeKind::Enumeration)
        Fail("array items must be objects, enumerations or primitives");
      st.ItemType = item;
      st.ItemKind = item->Kind() == TTypeKind::Class ? TPropKind::Object : TPropKind::Enum;
      st.ItemName = xmlNames[item];
    } else {
      Fail("unknown item type " + d.Of);
    }
  }
  // Properties, in declaration order so a base's list is complete first.
  for (TypeDecl& d : typeDecls)
    if (d.Keyword == "pair" || d.Keyword == "class") BuildProperties(d);
  // Registration steps.
  for (const TypeDecl& d : typeDecls) {
    const std::string xml = d.XmlName();
    if (d.Keyword == "pair") {
      typeSteps.push_back({Step::Class, d.Type, namespaces.at(d.Type), d.Name, xml});
    } else {
      typeSteps.push_back({d.Keyword == "class" ? Step::Class : Step::Type, d.Type, namespaces.at(d.Type), d.Name,
                           xml == d.Name ? std::string() : xml});
    }
    for (const PropDecl& p : d.Props)
      if (!p.Item.empty())
        typeSteps.push_back({Step::Prop, d.Type, nullptr, p.Name, "[ArrayItemName=\"" + p.Item + "\"]"});
    if (d.Keyword == "pair") typeSteps.push_back({Step::Class, d.ElementClass, namespaces.at(d.Type), xml, {}});
  }
  ResolveOperations();
  for (IntfDecl& d : intfDecls) DeriveEntries(d);
  // What only building needed.
  std::vector<TypeDecl>().swap(typeDecls);
  xmlNames = {};
}

void TBindingCatalogue::Impl::BuildProperties(TypeDecl& d) {
  auto& cls = static_cast<TRemotableClass&>(*d.Type);
  cls.InheritProperties();
  for (const PropDecl& p : d.Props) {
    line = p.Line;
    TPropInfo info;
    info.Name = p.Name;
    info.Flags = p.Flags;
    if (!PrimitiveProp(p.Type, info.Kind)) {
      const TRemotableType* t = library->Find(p.Type);
      if (!t) Fail("unknown property type " + p.Type);
      info.Type = t;
      switch (t->Kind()) {
        case TTypeKind::Class: info.Kind = TPropKind::Object; break;
        case TTypeKind::Enumeration: info.Kind = TPropKind::Enum; break;
        case TTypeKind::Text: info.Kind = TPropKind::Text; break;
        case TTypeKind::Bytes: Fail("byte bodies cannot be properties");
        case TTypeKind::Array: {
          const auto& st = static_cast<const TSimpleType&>(*t);
          if (st.ItemKind == TPropKind::Object) info.Kind = TPropKind::ObjectArray;
          else if (st.ItemKind == TPropKind::Text || st.ItemKind == TPropKind::Enum) info.Kind = TPropKind::TextArray;
          else if (st.ItemKind == TPropKind::Int16 || st.ItemKind == TPropKind::Int32 ||
                   st.ItemKind == TPropKind::Int64 || st.ItemKind == TPropKind::Byte)
            info.Kind = TPropKind::IntArray;
          else
            Fail("arrays of " + std::string(PropKindName(st.ItemKind)) + " cannot be properties");
          break;
        }
      }
    }
    if (!p.Item.empty() && info.Kind != TPropKind::ObjectArray && info.Kind != TPropKind::TextArray &&
        info.Kind != TPropKind::IntArray)
      Fail("item= applies to array properties only");
    try {
      cls.AddProperty(std::move(info));
    } catch (const ESOAPError& e) {
      Fail(e.Message);
    }
  }
  if (d.ElementClass) d.ElementClass->InheritProperties();
}

void TBindingCatalogue::Impl::ResolveOperations() {
  static const std::pair<std::string_view, TParamKind> prims[] = {
      {"text", TParamKind::Text},         {"int", TParamKind::Int},         {"long", TParamKind::Long},
      {"boolean", TParamKind::Boolean},   {"dateTime", TParamKind::DateTime}, {"decimal", TParamKind::Decimal},
      {"unsignedByte", TParamKind::UnsignedByte}, {"variant", TParamKind::Variant}, {"stream", TParamKind::Stream},
  };
  auto resolve = [&](TParamInfo& p, int at) {
    for (const auto& [n, k] : prims)
      if (p.TypeName == n) {
        p.Kind = k;
        return;
      }
    p.Kind = TParamKind::Type;
    p.Type = library->Find(p.TypeName);
    if (!p.Type) Fail("unknown type " + p.TypeName, at);
  };
  for (IntfDecl& d : intfDecls) {
    for (const TOperationInfo& cop : d.Meta->Operations()) {
      auto& o = const_cast<TOperationInfo&>(cop);
      for (TParamInfo& p : o.Params) resolve(p, d.Line);
      if (o.HasResult) resolve(o.Result, d.Line);
      for (const TParamInfo& p : o.Params)
        if (p.Nillable && p.Kind != TParamKind::Boolean && p.Kind != TParamKind::Decimal &&
            p.Kind != TParamKind::DateTime)
          Fail("only booleans, decimals and dates are marked nillable (" + o.Name + "." + p.Name + ")", d.Line);
    }
  }
}

std::string TBindingCatalogue::Impl::NsInfo(const TRemotableType* type) const {
  return "[Namespace=\"" + *namespaces.at(type) + "\"]";
}

void TBindingCatalogue::Impl::DeriveEntries(IntfDecl& d) {
  line = d.Line;
  if (d.Rule == IntfDecl::Literal) {
    for (const EntryDecl& e : d.Entries)
      if (!d.Meta->FindOperation(e.Operation)) Fail("entry for unknown operation " + e.Operation);
    return;
  }
  if (!d.Entries.empty()) Fail("method and paramentry lines need \"entries literal\"");
  if (d.Rule == IntfDecl::None) return;
  for (const TOperationInfo& o : d.Meta->Operations()) {
    const std::string ret = o.Name + "Result";
    d.Entries.push_back(EntryDecl{true, o.Name, {}, "[ReturnName=\"" + ret + "\"]", pfOptional | pfNillable});
    for (const TParamInfo& p : o.Params) {
      EntryDecl e{false, o.Name, p.Name, {}, 0};
      switch (p.Kind) {
        case TParamKind::Text: e.Flags = pfNillable; break;
        case TParamKind::Int:
        case TParamKind::Long:
        case TParamKind::UnsignedByte:
        case TParamKind::Variant: continue;
        case TParamKind::Boolean:
        case TParamKind::Decimal:
        case TParamKind::DateTime:
          if (!p.Nillable) continue;
          e.Flags = pfNillable;
          break;
        case TParamKind::Stream: e.Info = "[Namespace=\"" + std::string(kWcfMessageNamespace) + "\"]"; break;
        case TParamKind::Type:
          switch (p.Type->Kind()) {
            case TTypeKind::Class: e.Flags = pfNillable, e.Info = NsInfo(p.Type); break;
            case TTypeKind::Enumeration: e.Info = NsInfo(p.Type); break;
            case TTypeKind::Array: {
              const auto& st = static_cast<const TSimpleType&>(*p.Type);
              const TRemotableType* owner = st.ItemType ? st.ItemType : p.Type;
              e.Flags = pfNillable;
              e.Info = "[Namespace=\"" + *namespaces.at(owner) + "\", ArrayItemName=\"" + st.ItemName + "\"]";
              break;
            }
            case TTypeKind::Text: e.Flags = pfNillable; break;
            case TTypeKind::Bytes: e.Info = NsInfo(p.Type); break;
          }
          break;
      }
      d.Entries.push_back(std::move(e));
    }
    if (!o.Described || o.HasResult) {
      std::string ns;
      if (o.Described && o.Result.Kind == TParamKind::Type) ns = *namespaces.at(o.Result.Type);
      else if (!o.Described) ns = d.ResultNamespace;
      if (ns.empty()) Fail("no namespace known for the result of " + o.Name);
      if (!o.Described) const_cast<TOperationInfo&>(o).HasResult = true;
      d.Entries.push_back(EntryDecl{false, o.Name, ret, "[Namespace=\"" + ns + "\"]", pfNillable});
    }
  }
}

TBindingCatalogue::TBindingCatalogue(std::string_view text, std::span<const TNamespaceAlias> aliases)
    : impl_(std::make_unique<Impl>()) {
  impl_->aliases = aliases;
  impl_->Parse(text);
  impl_->Build();
  impl_->aliases = {};
}

TBindingCatalogue::~TBindingCatalogue() { Unregister(); }

const std::string& TBindingCatalogue::UnitName() const noexcept { return impl_->unit; }

const std::vector<std::unique_ptr<TIntfMetaData>>& TBindingCatalogue::Interfaces() const noexcept {
  return impl_->interfaces;
}

const TIntfMetaData* TBindingCatalogue::FindInterface(std::string_view name) const noexcept {
  for (const auto& i : impl_->interfaces)
    if (i->Name() == name) return i.get();
  return nullptr;
}

TTypeLibrary& TBindingCatalogue::Types() noexcept { return *impl_->library; }
const TTypeLibrary& TBindingCatalogue::Types() const noexcept { return *impl_->library; }

const std::string& TBindingCatalogue::NamespaceOf(const TRemotableType& type) const {
  auto it = impl_->namespaces.find(&type);
  if (it == impl_->namespaces.end()) throw ESOAPError(type.Name() + " is not a type of " + impl_->unit);
  return *it->second;
}

bool TBindingCatalogue::Registered() const noexcept { return impl_->intfRegistry || impl_->typeRegistry; }

void TBindingCatalogue::Register(TInterfaceRegistry& interfaces, TTypeRegistry& types) {
  if (Registered()) throw ESOAPError(impl_->unit + " is already registered");
  impl_->intfRegistry = &interfaces;
  impl_->typeRegistry = &types;
  try {
    for (const IntfDecl& d : impl_->intfDecls) {
      interfaces.RegisterInterface(*d.Meta, d.Namespace, d.Encoding, {}, {}, this);
      interfaces.RegisterDefaultAction(*d.Meta, d.Action);
      if (d.Document) interfaces.RegisterInvokeOptions(*d.Meta, ioDocument);
    }
    for (const IntfDecl& d : impl_->intfDecls)
      for (const EntryDecl& e : d.Entries) {
        if (e.Method) interfaces.RegisterMethodInfo(*d.Meta, e.Operation, {}, e.Info, e.Flags);
        else interfaces.RegisterParamInfo(*d.Meta, e.Operation, e.Param, {}, e.Info, e.Flags);
      }
    for (const Step& s : impl_->typeSteps) {
      if (s.K == Step::Class)
        types.RegisterClass(static_cast<const TRemotableClass&>(*s.T), *s.Ns, s.Name, s.Ext, this);
      else if (s.K == Step::Type)
        types.RegisterType(static_cast<const TSimpleType&>(*s.T), *s.Ns, s.Name, s.Ext, this);
      else
        types.RegisterPropertyInfo(static_cast<const TRemotableClass&>(*s.T), s.Name, s.Ext, this);
    }
  } catch (...) {
    Unregister();
    throw;
  }
}

void TBindingCatalogue::Unregister() noexcept {
  if (impl_->intfRegistry) impl_->intfRegistry->UnregisterOwner(this);
  if (impl_->typeRegistry) impl_->typeRegistry->UnregisterOwner(this);
  impl_->intfRegistry = nullptr;
  impl_->typeRegistry = nullptr;
}

}  // namespace korva::soap

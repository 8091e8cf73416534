// Document/literal XML of a data object.
#include "soap/XmlWriter.h"
#include <charconv>
#include <cmath>

namespace korva::soap {

namespace {

// Turns a data object into XML text. WriteXml checks the root name, finds the root's namespace and
// starts a Writer, which appends everything to one string. Object walks the stored properties and
// hands each to Property, which writes a leaf or a nil element, or goes on to Array or back to
// Object for nested values. Each call carries the default namespace in scope, so xmlns appears
// only where it changes. Namespaces and array item names come from the type registry, and problems
// are thrown as ESOAPError.
constexpr std::string_view kXsi = "http://www.w3.org/2001/XMLSchema-instance";
constexpr int kMaxDepth = 64;

// Decodes one UTF-8 sequence at s[i]; -1 when malformed.
long NextCodePoint(std::string_view s, std::size_t& i) {
  auto b = static_cast<unsigned char>(s[i++]);
  if (b < 0x80) return b;
  int extra = b >= 0xF0 && b <= 0xF4 ? 3 : b >= 0xE0 ? 2 : b >= 0xC2 && b < 0xE0 ? 1 : -1;
  // Tested before any continuation byte is read, so text cut off inside a sequence does not run
  // past the end.
  if (extra < 0 || i + static_cast<std::size_t>(extra) > s.size()) return -1;
  // The mask keeps the payload bits of the lead byte. For E2 82 AC, extra is 2 and the mask 0x0F:
  // 0x2, then 0x82, then 0x20AC.
  long cp = b & (0x3F >> extra);
  for (int k = 0; k < extra; ++k) {
    auto c = static_cast<unsigned char>(s[i++]);
    if ((c & 0xC0) != 0x80) return -1;
    cp = (cp << 6) | (c & 0x3F);
  }
  // Smallest value that needs that many extra bytes. E0 80 AF decodes to 0x2F, below 0x800, and is
  // refused as overlong.
  static constexpr long kMin[] = {0, 0x80, 0x800, 0x10000};
  if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return -1;
  return cp;
}

}  // namespace

std::string XmlEscape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    // NextCodePoint moves i on; the start is kept for the error text and for copying the original
    // bytes.
    std::size_t start = i;
    long cp = NextCodePoint(text, i);
    if (cp < 0) throw ESOAPError("Text is not valid UTF-8 at byte " + std::to_string(start));
    // XML 1.0 has no way to write the other control characters, not even as references, so they
    // throw.
    bool allowed = cp == 0x9 || cp == 0xA || cp == 0xD || (cp >= 0x20 && cp != 0xFFFE && cp != 0xFFFF);
    if (!allowed) throw ESOAPError("Character " + std::to_string(cp) + " cannot be written to XML");
    switch (cp) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\r': out += "&#13;"; break;  // kept through end-of-line normalisation
      default: out.append(text.substr(start, i - start));
    }
  }
  return out;
}

namespace {

class Writer {
public:
  explicit Writer(const TTypeRegistry& registry) : registry_(registry) {}

  void Object(const TRemotable& obj, std::string_view name, const std::string& ns, const std::string& inherited,
              int depth) {
    // The root has depth 0. The limit also ends the recursion when an object contains itself.
    if (depth > kMaxDepth) throw ESOAPError("Objects nest deeper than " + std::to_string(kMaxDepth) + " levels");
    Open(name, ns, inherited);
    bool empty = true;
    for (const TPropInfo& p : obj.ClassType().Properties()) {
      if (!obj.IsStored(p)) continue;
      // The start tag stays open until a stored property turns up; with none, it ends as "/>"
      // below.
      if (empty) out_ += '>', empty = false;
      Property(obj, p, ns, depth);
    }
    if (empty) out_ += "/>";
    else Close(name);
  }

  std::string Take() { return std::move(out_); }

  const std::string& NamespaceOf(const TRemotableClass& cls) const {
    for (const TRemotableClass* c = &cls; c; c = c->Parent())
      if (const TTypeEntry* e = registry_.EntryOf(*c)) return e->Namespace;
    throw ESOAPError("Class " + cls.Name() + " is not registered");
  }

private:
  // The namespace of the class that declares the property (its topmost
  // ancestor that has it), where registered.
  const std::string& DeclaringNamespace(const TRemotableClass& cls, const TPropInfo& p, const std::string& fallback) {
    // Inherited properties are copied into each class, so the walk goes up to find where one
    // began. If A declares x and C descends from A, x on C takes A's namespace.
    const TRemotableClass* declaring = &cls;
    while (declaring->Parent() && declaring->Parent()->FindProperty(p.Name)) declaring = declaring->Parent();
    for (const TRemotableClass* c = declaring; c; c = c->Parent())
      if (const TTypeEntry* e = registry_.EntryOf(*c)) return e->Namespace;
    return fallback;
  }

  void Open(std::string_view name, const std::string& ns, const std::string& inherited) {
    out_ += '<';
    out_ += name;
    // An empty namespace inside a non-empty one gives xmlns="", which takes the element out of the
    // inherited default.
    if (ns != inherited) {
      out_ += " xmlns=\"";
      out_ += XmlEscape(ns);
      out_ += '"';
    }
  }
  void Close(std::string_view name) {
    out_ += "</";
    out_ += name;
    out_ += '>';
  }
  void Leaf(std::string_view name, const std::string& ns, const std::string& inherited, const std::string& text) {
    Open(name, ns, inherited);
    out_ += '>';
    out_ += XmlEscape(text);
    Close(name);
  }
  void Nil(std::string_view name, const std::string& ns, const std::string& inherited) {
    Open(name, ns, inherited);
    out_ += " xmlns:xsi=\"";
    out_ += kXsi;
    out_ += "\" xsi:nil=\"true\"/>";
  }

  static std::string Number(double v) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v < 0 ? "-INF" : "INF";
    // Enough for the shortest round-trip form of any double, which takes at most 24 characters.
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
  }

  void Property(const TRemotable& obj, const TPropInfo& p, const std::string& parentNs, int depth) {
    // A named local, because ns may refer to it until the method returns.
    const std::string empty;
    const std::string& ns = (p.Flags & pfUnqualified) ? empty : DeclaringNamespace(obj.ClassType(), p, parentNs);
    const std::string_view name = p.Name;
    switch (p.Kind) {
      case TPropKind::Text:
      case TPropKind::Enum:
      case TPropKind::XmlDocument: Leaf(name, ns, parentNs, obj.GetText(name)); break;
      case TPropKind::Int16:
      case TPropKind::Int32:
      case TPropKind::Int64:
      case TPropKind::Byte: Leaf(name, ns, parentNs, std::to_string(obj.GetInt(name))); break;
      case TPropKind::Double: Leaf(name, ns, parentNs, Number(obj.GetDouble(name))); break;
      case TPropKind::Boolean: Leaf(name, ns, parentNs, obj.GetBool(name) ? "true" : "false"); break;
      case TPropKind::Decimal:
      case TPropKind::DateTime:
      case TPropKind::Object: {
        // Decimals and dates are held as objects too. The casts below go by the value's actual
        // class, not by p.Kind.
        const TRemotable* value = obj.GetObject(name);
        if (!value) {
          Nil(name, ns, parentNs);
          break;
        }
        if (const auto* d = dynamic_cast<const TXmlDecimal*>(value)) Leaf(name, ns, parentNs, d->Text());
        else if (const auto* t = dynamic_cast<const TXmlDateTime*>(value)) Leaf(name, ns, parentNs, t->Text());
        else Object(*value, name, ns, parentNs, depth + 1);
        break;
      }
      case TPropKind::ObjectArray:
      case TPropKind::TextArray:
      case TPropKind::IntArray: Array(obj, p, ns, parentNs, depth); break;
    }
  }

  void Array(const TRemotable& obj, const TPropInfo& p, const std::string& ns, const std::string& parentNs,
             int depth) {
    std::string item = registry_.ArrayItemName(obj.ClassType(), p.Name);
    // Item name by priority: registry entry, then the array type's own ItemName, then the property
    // name.
    if (item.empty() && p.Type) item = static_cast<const TSimpleType*>(p.Type)->ItemName;
    if (item.empty()) item = p.Name;
    // In place, the items stand directly in the parent element, so parentNs is still in scope and
    // an empty array writes nothing. Otherwise a wrapper element encloses them and is written even
    // when empty.
    const bool inPlace = (p.Flags & pfUnbounded) != 0;
    const std::string& itemParent = inPlace ? parentNs : ns;
    if (!inPlace) Open(p.Name, ns, parentNs), out_ += '>';
    if (p.Kind == TPropKind::ObjectArray) {
      // Wrapped objects take the namespace of their own class, those in place that of the
      // property. A null element becomes nil, so positions are kept.
      for (std::size_t i = 0; i < obj.ArrayLength(p.Name); ++i) {
        const TRemotable* element = obj.GetItem(p.Name, i);
        if (!element) Nil(item, ns, itemParent);
        else Object(*element, item, inPlace ? ns : NamespaceOf(element->ClassType()), itemParent, depth + 1);
      }
    } else if (p.Kind == TPropKind::TextArray) {
      for (const std::string& s : obj.GetTextArray(p.Name)) Leaf(item, ns, itemParent, s);
    } else {
      for (std::int64_t v : obj.GetIntArray(p.Name)) Leaf(item, ns, itemParent, std::to_string(v));
    }
    if (!inPlace) Close(p.Name);
  }

  const TTypeRegistry& registry_;
  std::string out_;
};

}  // namespace

bool IsXmlName(std::string_view name) noexcept {
  if (name.empty()) return false;
  // ASCII only and without a colon, so a prefixed name such as "a:b" is refused.
  auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
  if (!letter(name[0])) return false;
  for (char c : name)
    if (!letter(c) && !(c >= '0' && c <= '9') && c != '-' && c != '.') return false;
  return true;
}

std::string WriteXml(const TRemotable& object, std::string_view elementName, const TTypeRegistry& registry) {
  if (!IsXmlName(elementName)) throw ESOAPError("\"" + std::string(elementName) + "\" is not an element name");
  Writer w(registry);
  const std::string& ns = w.NamespaceOf(object.ClassType());
  // Nothing is in scope yet, so the root declares its namespace unless that is empty.
  w.Object(object, elementName, ns, std::string(), 0);
  return w.Take();
}

}  // namespace korva::soap

// Writes a data object as a document/literal XML element, the way the
// services receive it: one child element per stored property, in the class's
// order. Optional elements appear only while specified; a stored element
// whose object or value object is unset is written nil. Array items take the item name the type
// registry gives the property (or the array type's item name); an unbounded
// property repeats its items in place, any other wraps them in an element
// of its own name. Elements are qualified with the namespace of the class
// that holds them, except unqualified ones (flag 8).
#pragma once
#include <string>
#include <string_view>
#include "soap/Remotable.h"
#include "soap/TypeRegistry.h"

namespace korva::soap {

// ESOAPError when a text is not valid UTF-8 or holds a character XML 1.0
// cannot carry, when the object's class is not registered, or when objects
// nest deeper than 64 levels (a cycle of ownership).
std::string WriteXml(const TRemotable& object, std::string_view elementName,
                     const TTypeRegistry& registry = TypeRegistry());

// Text escaped for element content and attribute values; the same errors.
std::string XmlEscape(std::string_view text);

// An element name: an ASCII letter or "_", then letters, digits, "_", "-", ".".
bool IsXmlName(std::string_view name) noexcept;

}  // namespace korva::soap

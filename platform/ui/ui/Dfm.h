// Window definitions: the text format each window keeps beside its unit.
//
//   object F_Name: TF_Name            (or: inherited / inline)
//     Caption = 'Pesquisa '#231       strings: '...' with '' and #nnn, joined by +
//     Left = 10                       integers, floats (1.5, 2E3), identifiers
//     Font.Style = [fsBold]           sets
//     Items.Strings = ('a' 'b')       lists
//     Columns = <item Width = 4 end>  collections
//     Picture.Data = {0A1B...}        binary data (hex)
//     OnClick = B_SairClick           handlers, by name
//     object Child: TPanel ... end    nested objects
//   end
//
// Parsing gives a plain tree; TReader (Reader.h) applies it to components.
// Every error names the file and the line.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>
#include "rtl/Exceptions.h"

namespace korva {

class EDefinitionError : public EReadError {
public:
  EDefinitionError(const std::string& file, int line, const std::string& what)
      : EReadError(file + ":" + std::to_string(line) + ": " + what), File(file), Line(line) {}
  const char* ClassName() const noexcept override { return "EDefinitionError"; }
  std::string File;
  int Line;
};

struct DfmProperty;

struct DfmValue {
  enum class Kind { Integer, Float, String, Ident, Set, List, Collection, Binary };
  Kind kind = Kind::Integer;
  int line = 0;
  std::int64_t i = 0;
  double f = 0;
  std::string s;                                  // String, Ident
  std::vector<std::string> set;                   // Set
  std::vector<DfmValue> list;                     // List
  std::vector<std::vector<DfmProperty>> items;    // Collection
  std::vector<std::uint8_t> bytes;                // Binary
};

struct DfmProperty {
  std::string name;
  DfmValue value;
  int line = 0;
};

struct DfmObject {
  enum class Kind { Object, Inherited, Inline };
  Kind kind = Kind::Object;
  std::string name;
  std::string className;
  int line = 0;
  std::vector<DfmProperty> properties;
  std::vector<DfmObject> children;
};

struct DfmDocument {
  std::string file;
  DfmObject root;
};

// Parses one definition; raises EDefinitionError (file:line: reason).
DfmDocument ParseDfm(std::string_view text, const std::string& fileName);

// Writes a tree back as text (round trip of ParseDfm, used by tests and tools).
std::string WriteDfm(const DfmObject& root);

}  // namespace korva

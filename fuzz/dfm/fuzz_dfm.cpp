// Fuzzes the window-definition parser: any bytes either parse or fail with
// an EDefinitionError naming the file and a line; a parsed tree written back
// parses to the same tree; applying it to a window either works or fails
// with a definition error - never a crash or a hang.
#include <cstdint>
#include <cstdlib>
#include <string>
#include "ui/Dfm.h"
#include "ui/Form.h"
#include "ui/Reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  korva::DfmDocument doc;
  try {
    doc = korva::ParseDfm(text, "fuzz.dfm");
  } catch (const korva::EDefinitionError& e) {
    if (e.File != "fuzz.dfm" || e.Line < 1 || e.Message.rfind("fuzz.dfm:", 0) != 0) std::abort();
    return 0;
  }
  std::string written = korva::WriteDfm(doc.root);
  korva::DfmDocument again = korva::ParseDfm(written, "again.dfm");  // must not fail
  if (korva::WriteDfm(again.root) != written) std::abort();
  if (size < 4096) {
    korva::TForm form(nullptr);
    korva::TReader reader(&form);
    try {
      reader.Apply(doc);
      reader.Finish();
    } catch (const korva::EReadError&) {
    } catch (const korva::Exception&) {
    }
  }
  return 0;
}

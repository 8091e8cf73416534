// Arguments copied for the program, passwords blanked where others read them.
#include "rtl/ProcessArguments.h"

#include <cstring>
#include <string>
#include <vector>

#include "rtl/Secrets.h"

namespace korva {

char** HideArgumentPasswords(int argc, char** argv) {
  // The copy lives with the process, held here.
  static std::vector<std::vector<std::string>> kept;
  static std::vector<std::vector<char*>> pointers;
  std::vector<std::string>& copy = kept.emplace_back(argv, argv + argc);
  std::vector<char*>& copyArgv = pointers.emplace_back();
  for (std::string& arg : copy) copyArgv.push_back(arg.data());
  copyArgv.push_back(nullptr);
  for (int i = 0; i < argc; ++i) {
    // "--db=URL" and "--db URL" alike: any URL inside the argument.
    for (const SecretSpan& s : UrlPasswordSpans(argv[i])) std::memset(argv[i] + s.begin, '*', s.end - s.begin);
  }
  return copyArgv.data();
}

}  // namespace korva

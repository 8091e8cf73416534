// Arguments copied for the program, passwords blanked where others read them.
#include "rtl/ProcessArguments.h"

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace korva {

namespace {

// The password of "scheme://user:password@host..." in `arg`: its offset and
// length, or length 0 when the argument holds none.
std::pair<std::size_t, std::size_t> UrlPassword(std::string_view arg) {
  const std::size_t scheme = arg.find("://");
  if (scheme == std::string_view::npos) return {0, 0};
  const std::size_t start = scheme + 3;
  const std::size_t end = arg.find_first_of("/?#", start);
  const std::string_view authority =
      arg.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
  const std::size_t at = authority.rfind('@');
  if (at == std::string_view::npos) return {0, 0};
  const std::size_t colon = authority.substr(0, at).find(':');
  if (colon == std::string_view::npos) return {0, 0};
  return {start + colon + 1, at - colon - 1};
}

}  // namespace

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
    const auto [offset, length] = UrlPassword(argv[i]);
    std::memset(argv[i] + offset, '*', length);
  }
  return copyArgv.data();
}

}  // namespace korva

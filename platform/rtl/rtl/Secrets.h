// Secrets a database URL can carry, and where they must not go: the process
// list, error texts, rows left on a server, the environment of a program we
// start. A URL holds a password in its user-info (scheme://user:password@host)
// - also a malformed one, whose password has an unencoded '/' or '@' - and
// in the parameters password= and sslpassword= (?password=...&...).
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace korva {

// One password inside a text: [begin, end) is the password itself;
// [cutBegin, cutEnd) what leaves the text with it so that the rest still
// reads as a URL (the ':' before a user-info password, or the whole
// "password=..." parameter with one '&').
struct SecretSpan {
  std::size_t begin = 0, end = 0;
  std::size_t cutBegin = 0, cutEnd = 0;
};

// The passwords of the URL inside `text` (from its "scheme://" on), in order.
// A user-info password reaches up to the last '@' of the URL when what is
// before it reads as user:password, so a password with an unencoded '@' or
// '/' is taken whole, not only the part before its first '@' or '/'.
std::vector<SecretSpan> UrlPasswordSpans(std::string_view text);

// `text` without its URL passwords: "postgresql://ana:x@h/db?password=y&a=b"
// reads "postgresql://ana@h/db?a=b".
std::string RedactUrl(std::string_view text);

// The secrets themselves (as written and percent-decoded), to look for in
// texts other programs wrote about the URL.
std::vector<std::string> UrlPasswords(std::string_view text);

// `message` with every occurrence of each of `secrets` replaced by "***".
std::string WithoutSecrets(std::string message, const std::vector<std::string>& secrets);

// What is wrong with how the URL writes its user-info password, for a
// client library that reads the user-info up to the first '@' or '/' and
// would take part of the password for the host or the port; "" when
// nothing is.
std::string UrlPasswordFault(std::string_view url);

// The environment variables that hold a password (KORVA_PASSWORD,
// KORVA_ROLE_PASSWORD, PGPASSWORD): a program we start inherits none.
const std::vector<std::string>& SecretEnvironmentVariables();

// How the environment of a program we start differs from ours: each of
// those variables removed, and KORVA_SERVER_NAME without its URL's password.
struct EnvironmentChange {
  std::string name;
  bool removed = false;
  std::string value;  // the new value, when not removed
};
std::vector<EnvironmentChange> ChildEnvironmentChanges();

}  // namespace korva

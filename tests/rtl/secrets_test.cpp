// Every form of password a database URL can carry is found: in the
// user-info (also with an unencoded '@' or '/' in it) and in the password=
// and sslpassword= parameters; what is left still reads as the URL.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "rtl/Secrets.h"

namespace korva {
namespace {

TEST(Secrets, EveryFormOfUrlPasswordIsRedacted) {
  const struct {
    const char* url;
    const char* redacted;
    std::vector<std::string> passwords;  // as written, then decoded where it differs
    bool fault;                          // a reader stopping at the first '@' or '/' would misread it
  } cases[] = {
      {"postgresql://ana:s3gredo@db.local/korva", "postgresql://ana@db.local/korva", {"s3gredo"}, false},
      {"postgresql://ana@db.local/korva", "postgresql://ana@db.local/korva", {}, false},
      {"postgresql://ana:@db.local/korva", "postgresql://ana:@db.local/korva", {}, false},
      {"postgres://ana:p%40ss%2Fw@%2Ftmp%2Fpg:5432/korva",
       "postgres://ana@%2Ftmp%2Fpg:5432/korva",
       {"p%40ss%2Fw", "p@ss/w"},
       false},
      // Malformed: the password's '@' and '/' unencoded; taken whole.
      {"postgresql://ana:p@ss@db.local/korva", "postgresql://ana@db.local/korva", {"p@ss"}, true},
      {"postgresql://ana:se/cr@et@db.local:5432/korva", "postgresql://ana@db.local:5432/korva", {"se/cr@et"}, true},
      {"postgresql://ana:a?b/c@db.local", "postgresql://ana@db.local", {"a?b/c"}, true},
      {"postgresql://ana:50%off@db.local/korva", "postgresql://ana@db.local/korva", {"50%off"}, true},
      // Parameters.
      {"postgresql://db.local/korva?password=x1&sslmode=require",
       "postgresql://db.local/korva?sslmode=require",
       {"x1"},
       false},
      {"postgresql://db.local/korva?sslmode=require&password=x1",
       "postgresql://db.local/korva?sslmode=require",
       {"x1"},
       false},
      {"postgresql://db.local/korva?password=x1", "postgresql://db.local/korva", {"x1"}, false},
      {"postgresql://db.local/korva?a=1&pass%77ord=x%261&sslpassword=k&b=2",
       "postgresql://db.local/korva?a=1&b=2",
       {"x%261", "x&1", "k"},
       false},
      {"postgresql://ana:u@db/k?password=q", "postgresql://ana@db/k", {"u", "q"}, false},
      // No password.
      {"postgresql://db.local/korva?user=x@y:z", "postgresql://db.local/korva?user=x@y:z", {}, false},
      {"postgresql://%2Ftmp%2Fpg:5432/korva?passfile=/x", "postgresql://%2Ftmp%2Fpg:5432/korva?passfile=/x", {}, false},
      {"/home/ana/demo.db", "/home/ana/demo.db", {}, false},
      {"a:b@c", "a:b@c", {}, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RedactUrl(c.url), c.redacted) << c.url;
    EXPECT_EQ(UrlPasswords(c.url), c.passwords) << c.url;
    EXPECT_EQ(!UrlPasswordFault(c.url).empty(), c.fault) << c.url;
  }
}

TEST(Secrets, AMessageLosesEveryCopyOfTheSecrets) {
  EXPECT_EQ(WithoutSecrets("invalid percent-encoded token: \"50%off\" (50%off)", {"50%off"}),
            "invalid percent-encoded token: \"***\" (***)");
  EXPECT_EQ(WithoutSecrets("host p@ss and p", {"p", "p@ss"}), "host *** and ***");
  EXPECT_EQ(WithoutSecrets("nada", {""}), "nada");
}

TEST(Secrets, AChildStartsWithoutTheSecretsOfTheEnvironment) {
  ::setenv("KORVA_PASSWORD", "a", 1);
  ::setenv("PGPASSWORD", "b", 1);
  ::unsetenv("KORVA_ROLE_PASSWORD");
  ::setenv("KORVA_SERVER_NAME", "postgresql://ana:c@db/k", 1);
  std::vector<std::string> seen;
  for (const auto& c : ChildEnvironmentChanges()) seen.push_back(c.name + (c.removed ? " removed" : "=" + c.value));
  EXPECT_EQ(seen, (std::vector<std::string>{"KORVA_PASSWORD removed", "PGPASSWORD removed",
                                            "KORVA_SERVER_NAME=postgresql://ana@db/k"}));
  for (const char* n : {"KORVA_PASSWORD", "PGPASSWORD", "KORVA_SERVER_NAME"}) ::unsetenv(n);
}

}  // namespace
}  // namespace korva

// A database URL's password is blanked in the arguments the process list
// shows, while the program keeps its own copy whole.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rtl/ProcessArguments.h"

TEST(ProcessArguments, PasswordsOfUrlsAreBlankedWhereOthersReadThem) {
  const struct {
    const char* given;
    const char* listed;  // what the process list shows afterwards
  } cases[] = {
      {"postgresql://ana:s3gredo@db.local/korva", "postgresql://ana:*******@db.local/korva"},
      {"--db=postgres://ana:p@ss@%2Ftmp%2Fpg:5432/korva", "--db=postgres://ana:****@%2Ftmp%2Fpg:5432/korva"},
      {"postgresql://ana:se/cr@t@db.local/korva", "postgresql://ana:*******@db.local/korva"},  // '/' unencoded
      {"postgresql://db.local/korva?sslmode=require&password=x9",
       "postgresql://db.local/korva?sslmode=require&password=**"},
      {"postgresql://ana@db.local/korva", "postgresql://ana@db.local/korva"},                // no password
      {"postgresql://db.local/korva?user=x@y:z", "postgresql://db.local/korva?user=x@y:z"},  // '@' past the host
      {"/home/ana/demo.db", "/home/ana/demo.db"},
      {"a:b@c", "a:b@c"},  // not a URL
  };
  std::vector<std::string> storage;
  for (const auto& c : cases) storage.emplace_back(c.given);
  std::vector<char*> argv;
  for (auto& s : storage) argv.push_back(s.data());
  argv.push_back(nullptr);
  char** copy = korva::HideArgumentPasswords(static_cast<int>(storage.size()), argv.data());
  for (std::size_t i = 0; i < storage.size(); ++i) {
    EXPECT_STREQ(argv[i], cases[i].listed);
    EXPECT_STREQ(copy[i], cases[i].given);
  }
  EXPECT_EQ(copy[storage.size()], nullptr);
}

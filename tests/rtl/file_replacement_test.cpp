// The replacement of a user's file: what its writers cannot show themselves.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "../FileWriteChecks.h"
#include "rtl/Exceptions.h"
#include "rtl/FileReplacement.h"

using namespace korva;
using korva::testing::filecheck::Others;
using korva::testing::filecheck::Slurp;

namespace {

struct Scratch {
  Scratch() {
    path = (std::filesystem::temp_directory_path() / "korva-rtl-file-XXXXXX").string();
    if (!::mkdtemp(path.data())) throw std::runtime_error("mkdtemp failed");
  }
  ~Scratch() { std::filesystem::remove_all(path); }
  std::string path;
};

std::string MessageOf(const std::function<void()>& fn) {
  try {
    fn();
  } catch (const EInOutError& e) {
    return e.Message;
  }
  return "";
}

}  // namespace

TEST(FileReplacement, UnfinishedWritesKeepTheOldFileAndLeaveNothingBeside) {
  Scratch d;
  const std::string file = d.path + "/dados.txt";
  std::ofstream(file) << "anterior";
  {
    TFileReplacement r(file);
    ASSERT_TRUE(r.Write("novo", 4));
  }  // never committed
  {
    TFileReplacement r(file);
    ASSERT_TRUE(r.Write("novo", 4));
    r.Discard();
    EXPECT_THROW(r.Commit(), EInOutError);
  }
  EXPECT_EQ(Slurp(file), "anterior");
  EXPECT_EQ(Others(d.path, {"dados.txt"}), std::vector<std::string>{});

  // Another writer may fill the temporary file by name (a database engine).
  TFileReplacement r(file, "building");
  EXPECT_EQ(r.TempPath().rfind(file + ".building-", 0), 0u) << r.TempPath();
  std::ofstream(r.TempPath(), std::ios::app) << "pelo nome";
  r.Commit();
  EXPECT_EQ(Slurp(file), "pelo nome");
  EXPECT_EQ(Others(d.path, {"dados.txt"}), std::vector<std::string>{});
}

TEST(FileReplacement, FoldersLinkLoopsAndMissingFoldersAreRefusedByName) {
  Scratch d;
  ASSERT_EQ(::symlink("b", (d.path + "/a").c_str()), 0);
  ASSERT_EQ(::symlink("a", (d.path + "/b").c_str()), 0);
  const std::string cases[] = {d.path, d.path + "/a", d.path + "/nao/existe.pdf"};
  for (const std::string& path : cases) {
    const std::string message = MessageOf([&] { TFileReplacement r(path); });
    EXPECT_NE(message.find(path), std::string::npos) << path << ": " << message;
  }
  EXPECT_EQ(MessageOf([] { TFileReplacement r(""); }).empty(), false);
  EXPECT_EQ(Others(d.path, {"a", "b"}), std::vector<std::string>{});
}

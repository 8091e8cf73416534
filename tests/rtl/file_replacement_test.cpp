// The replacement of a user's file: what its writers cannot show themselves.
#include <gtest/gtest.h>
#include <grp.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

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

namespace {

// Runs `fn` in a child process as the unprivileged user nobody (root skips
// every permission check, so a test as root alone proves nothing). The
// child's exit status: 0 when `fn` returned true.
int AsNobody(const std::function<bool()>& fn) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setresgid(65534, 65534, 65534) != 0 ||
                             ::setresuid(65534, 65534, 65534) != 0))
      ::_exit(2);
    ::_exit(fn() ? 0 : 1);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace

// As a user, not as root: a file the shell would refuse to write is refused
// and stays; a file of a group the user is not in keeps its owner and group.
TEST(FileReplacement, WhatTheUserMayNotWriteIsRefusedAndAReplacedFileKeepsOwnerAndGroup) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to set up files of another owner and group";
  Scratch d;
  ASSERT_EQ(::chown(d.path.c_str(), 65534, 65534), 0);
  const std::string fechada = d.path + "/fechada";
  std::filesystem::create_directory(fechada);
  const struct {
    const char* name;
    std::string path;
    unsigned mode;
  } refused[] = {{"read-only file", d.path + "/so-leitura.pdf", 0444},
                 {"file in a read-only folder", fechada + "/dentro.pdf", 0644}};
  for (const auto& c : refused) {
    SCOPED_TRACE(c.name);
    std::ofstream(c.path) << "anterior";
    ASSERT_EQ(::chown(c.path.c_str(), 65534, 65534), 0);
    ASSERT_EQ(::chmod(c.path.c_str(), c.mode), 0);
    ASSERT_EQ(::chown(fechada.c_str(), 65534, 65534), 0);
    ASSERT_EQ(::chmod(fechada.c_str(), 0555), 0);
    EXPECT_EQ(AsNobody([&] {
                const std::string message = MessageOf([&] {
                  TFileReplacement r(c.path);
                  r.Write("novo", 4);
                  r.Commit();
                });
                return message.find(c.path) != std::string::npos &&
                       message.find(std::strerror(EACCES)) != std::string::npos;  // in the user's language
              }),
              0);
    EXPECT_EQ(Slurp(c.path), "anterior");
  }
  EXPECT_EQ(Others(d.path, {"fechada", "so-leitura.pdf"}), std::vector<std::string>{});

  // Group "users" (100), writable by the group and nobody its owner, who is
  // not in that group: a file renamed over it would take nobody's group.
  const std::string dogrupo = d.path + "/do-grupo.xlsx";
  std::ofstream(dogrupo) << "anterior, mais longo que o novo";
  ASSERT_EQ(::chown(dogrupo.c_str(), 65534, 100), 0);
  ASSERT_EQ(::chmod(dogrupo.c_str(), 0664), 0);
  EXPECT_EQ(AsNobody([&] {
              TFileReplacement r(dogrupo);
              r.Write("novo", 4);
              r.Commit();
              return true;
            }),
            0);
  struct stat st;
  ASSERT_EQ(::stat(dogrupo.c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, 65534u);
  EXPECT_EQ(st.st_gid, 100u);
  EXPECT_EQ(st.st_mode & 07777, 0664u);
  EXPECT_EQ(Slurp(dogrupo), "novo");
  EXPECT_EQ(Others(d.path, {"fechada", "so-leitura.pdf", "do-grupo.xlsx"}), std::vector<std::string>{});
}

// A process that ends while writing (here killed, which no handler sees)
// leaves the old file as it was and nothing beside it.
TEST(FileReplacement, AProcessKilledWhileWritingLeavesNothingBehind) {
  Scratch d;
  const std::string file = d.path + "/relatorio.pdf";
  std::ofstream(file) << "anterior";
  const pid_t pid = ::fork();
  if (pid == 0) {
    TFileReplacement r(file);
    const std::string chunk(1 << 20, 'x');
    r.Write(chunk.data(), chunk.size());
    ::raise(SIGKILL);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(Slurp(file), "anterior");
  EXPECT_EQ(Others(d.path, {"relatorio.pdf"}), std::vector<std::string>{});
}

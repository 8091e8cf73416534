// What every writer of a user's file must do, checked the same way for each
// (PDF, PNG, database): a new file follows the umask, a replaced file keeps
// its mode, a symbolic link is written through to its file, and a failed
// write leaves the old file as it was and no temporary file behind.
#pragma once
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace korva::testing {

namespace filecheck {

inline std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline unsigned ModeOf(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0xFFFF;
}

inline bool IsLink(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

// Files in `dir` other than the ones named.
inline std::vector<std::string> Others(const std::string& dir, std::initializer_list<std::string> known) {
  std::vector<std::string> out;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    const std::string name = e.path().filename().string();
    if (std::find(known.begin(), known.end(), name) == known.end()) out.push_back(name);
  }
  return out;
}

class Umask {
public:
  explicit Umask(mode_t m) : old_(::umask(m)) {}
  ~Umask() { ::umask(old_); }

private:
  mode_t old_;
};

}  // namespace filecheck

using FileWriter = std::function<void(const std::string& path)>;

// `write` writes one file at the path given; `magic` is how its content starts.
// `dir` must be an empty scratch folder.
inline void ExpectWrittenLikeAnyFile(const std::string& dir, const FileWriter& write, std::string_view magic,
                                     bool checkFailure = true) {
  using namespace filecheck;
  auto written = [&](const std::string& p) { return Slurp(p).substr(0, magic.size()) == magic; };

  // New files: the umask decides.
  struct {
    mode_t umask;
    unsigned mode;
  } const fresh[] = {{022, 0644}, {077, 0600}, {002, 0664}};
  for (const auto& c : fresh) {
    const std::string p = dir + "/novo-" + std::to_string(c.umask);
    {
      Umask u(c.umask);
      write(p);
    }
    EXPECT_TRUE(written(p)) << p;
    EXPECT_EQ(ModeOf(p), c.mode) << "umask 0" << std::oct << c.umask;
  }

  Umask u(022);
  // A replaced file keeps its mode.
  const std::string kept = dir + "/existente";
  std::ofstream(kept) << "anterior";
  ::chmod(kept.c_str(), 0640);
  write(kept);
  EXPECT_TRUE(written(kept));
  EXPECT_EQ(ModeOf(kept), 0640u) << "replaced file";

  // A link is written through: it stays a link, its file gets the content and
  // keeps its mode; nothing is left beside either of them.
  std::filesystem::create_directory(dir + "/alvo");
  const std::string real = dir + "/alvo/real";
  std::ofstream(real) << "anterior";
  ::chmod(real.c_str(), 0604);
  const std::string link = dir + "/atalho";
  ASSERT_EQ(::symlink("alvo/real", link.c_str()), 0);
  write(link);
  EXPECT_TRUE(IsLink(link)) << "the link was replaced";
  std::error_code ec;
  EXPECT_EQ(std::filesystem::read_symlink(link, ec).string(), "alvo/real");
  EXPECT_TRUE(written(real));
  EXPECT_EQ(ModeOf(real), 0604u) << "file behind the link";
  // A link to a file not there yet makes that file.
  const std::string dangling = dir + "/pendente";
  ASSERT_EQ(::symlink("alvo/futuro", dangling.c_str()), 0);
  write(dangling);
  EXPECT_TRUE(IsLink(dangling));
  EXPECT_TRUE(written(dir + "/alvo/futuro"));
  EXPECT_EQ(ModeOf(dir + "/alvo/futuro"), 0644u);

  if (checkFailure) {
    // A write that fails half-way (file size limit, as on a full disk) keeps
    // the old file, names the path and leaves no temporary file.
    struct rlimit old;
    ::getrlimit(RLIMIT_FSIZE, &old);
    struct sigaction ignore = {}, previous = {};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGXFSZ, &ignore, &previous);
    struct rlimit tiny = old;
    tiny.rlim_cur = 64;
    ::setrlimit(RLIMIT_FSIZE, &tiny);
    const std::string before = Slurp(kept);
    std::string message;
    try {
      write(kept);
    } catch (const std::exception& e) {
      message = e.what();
    }
    ::setrlimit(RLIMIT_FSIZE, &old);
    ::sigaction(SIGXFSZ, &previous, nullptr);
    EXPECT_NE(message.find(kept), std::string::npos) << "message: " << message;
    EXPECT_EQ(Slurp(kept), before) << "the earlier content is kept";
    EXPECT_EQ(ModeOf(kept), 0640u);
  }
  EXPECT_EQ(Others(dir, {"novo-18", "novo-63", "novo-2", "existente", "alvo", "atalho", "pendente"}),
            std::vector<std::string>{});
  EXPECT_EQ(Others(dir + "/alvo", {"real", "futuro"}), std::vector<std::string>{});
}

}  // namespace korva::testing

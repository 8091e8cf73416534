// Writing a user's file whole or not at all: temporary file, flush, rename.
#include "rtl/FileReplacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>
#include <vector>

#include "rtl/Exceptions.h"

namespace korva {

namespace {

std::string DirectoryOf(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

[[noreturn]] void Raise(const std::string& path, int error) {
  throw EInOutError("Cannot write " + path + ": " + std::strerror(error));
}

// Six characters that differ between processes and between calls.
std::string UniqueSuffix(unsigned attempt) {
  static std::atomic<unsigned> counter{0};
  static const char digits[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  unsigned long long v = static_cast<unsigned long long>(
                             std::chrono::steady_clock::now().time_since_epoch().count()) ^
                         (static_cast<unsigned long long>(::getpid()) << 32) ^ (counter++ * 2654435761ULL) ^ attempt;
  std::string s;
  for (int i = 0; i < 6; ++i) {
    s.push_back(digits[v % 62]);
    v /= 62;
  }
  return s;
}

}  // namespace

std::string FileWriteTarget(const std::string& path) {
  std::string p = path;
  for (int hops = 0;; ++hops) {
    struct stat st;
    if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return p;
    if (hops == 40) Raise(path, ELOOP);
    std::vector<char> buf(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : PATH_MAX) + 1);
    const ssize_t n = ::readlink(p.c_str(), buf.data(), buf.size());
    if (n < 0) Raise(path, errno);
    const std::string link(buf.data(), static_cast<std::size_t>(n));
    p = !link.empty() && link[0] == '/' ? link : DirectoryOf(p) + "/" + link;
  }
}

TFileReplacement::TFileReplacement(const std::string& path, std::string_view tag) : path_(path) {
  if (path_.empty()) throw EInOutError("Cannot write a file without a name");
  target_ = FileWriteTarget(path_);
  struct stat st;
  if (::stat(target_.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) Raise(path_, EISDIR);
    if (!S_ISREG(st.st_mode)) throw EInOutError("Cannot write " + path_ + ": not a regular file");
    replacing_ = true;
    mode_ = st.st_mode & 0777;
    uid_ = st.st_uid;
    gid_ = st.st_gid;
  }
  // A new file is made with 0666 so that the umask (and a default ACL of the
  // folder) decide its mode, as they would for any program's new file. A
  // replacement starts private and takes the old mode when it is complete.
  const mode_t createMode = replacing_ ? 0600 : 0666;
  for (unsigned attempt = 0; attempt < 100; ++attempt) {
    temp_ = target_ + "." + std::string(tag) + "-" + UniqueSuffix(attempt);
    fd_ = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, createMode);
    if (fd_ >= 0 || errno != EEXIST) break;
  }
  if (fd_ < 0) {
    const int error = errno;
    temp_.clear();
    Raise(path_, error);
  }
}

TFileReplacement::~TFileReplacement() { Discard(); }

void TFileReplacement::CloseDescriptor() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

void TFileReplacement::Discard() {
  if (done_) return;
  done_ = true;
  CloseDescriptor();
  if (!temp_.empty()) ::unlink(temp_.c_str());
}

bool TFileReplacement::Write(const void* data, std::size_t size) {
  if (writeError_) return false;
  if (done_) {
    writeError_ = EBADF;
    return false;
  }
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = ::write(fd_, p, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      writeError_ = errno;
      return false;
    }
    p += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

void TFileReplacement::CheckWrites() {
  if (writeError_) Fail(writeError_);
}

void TFileReplacement::Fail(int error) {
  Discard();
  Raise(path_, error);
}

void TFileReplacement::Commit() {
  if (done_) throw EInOutError("Cannot write " + path_ + ": already finished");
  if (writeError_) Fail(writeError_);
  if (::fsync(fd_) != 0) Fail(errno);
  if (replacing_) {
    // Keeping the owner needs privileges most users lack; the mode is enough then.
    struct stat st;
    if (::fstat(fd_, &st) == 0 && (st.st_uid != uid_ || st.st_gid != gid_))
      (void)!::fchown(fd_, uid_, gid_);
    if (::fchmod(fd_, mode_) != 0) Fail(errno);
  }
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) Fail(errno);
  if (::rename(temp_.c_str(), target_.c_str()) != 0) Fail(errno);
  done_ = true;
  // The rename itself reaches the disk with the folder.
  const int dir = ::open(DirectoryOf(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    (void)::fsync(dir);
    ::close(dir);
  }
}

}  // namespace korva

// Writing a user's file whole or not at all: temporary file, flush, rename.
#include "rtl/FileReplacement.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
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

TFileReplacement::TFileReplacement(const std::string& path) : path_(path) { Start("part", true); }

TFileReplacement::TFileReplacement(const std::string& path, std::string_view tag) : path_(path) { Start(tag, false); }

void TFileReplacement::Start(std::string_view tag, bool nameless) {
  if (path_.empty()) throw EInOutError("Cannot write a file without a name");
  target_ = FileWriteTarget(path_);
  struct stat st;
  if (::stat(target_.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) Raise(path_, EISDIR);
    if (!S_ISREG(st.st_mode)) throw EInOutError("Cannot write " + path_ + ": not a regular file");
    // The folder may let a file be renamed over that its mode keeps from
    // being written: the mode decides, as it does for the shell.
    if (::faccessat(AT_FDCWD, target_.c_str(), W_OK, AT_EACCESS) != 0) Raise(path_, errno);
    replacing_ = true;
    mode_ = st.st_mode & 0777;
    uid_ = st.st_uid;
    gid_ = st.st_gid;
  }
  // The temporary file's name is the target's and a suffix: it must fit too.
  const std::size_t slash = target_.rfind('/');
  const std::size_t nameLength = target_.size() - (slash == std::string::npos ? 0 : slash + 1);
  if (nameLength + tag.size() + 8 > NAME_MAX) Raise(path_, ENAMETOOLONG);
  // A new file is made with 0666 so that the umask (and a default ACL of the
  // folder) decide its mode, as they would for any program's new file. A
  // replacement starts private and takes the old mode when it is complete.
  const mode_t createMode = replacing_ ? 0600 : 0666;
  if (nameless && ::access("/proc/self/fd", X_OK) == 0) {
    fd_ = ::open(DirectoryOf(target_).c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, createMode);
    if (fd_ >= 0) {
      nameless_ = true;
      temp_ = "/proc/self/fd/" + std::to_string(fd_);
    } else if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
      Raise(path_, errno);  // no such folder, no right to write in it
    }
  }
  for (unsigned attempt = 0; fd_ < 0 && attempt < 100; ++attempt) {
    temp_ = target_ + "." + std::string(tag) + "-" + UniqueSuffix(attempt);
    fd_ = ::open(temp_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, createMode);
    if (fd_ < 0 && errno != EEXIST) break;
  }
  if (fd_ < 0) {
    const int error = errno;
    temp_.clear();
    Raise(path_, error);
  }
  if (replacing_) {
    // A file renamed over the old one has the writer's owner and group
    // unless it can be given the old ones (root may; a user may give a
    // group he is in). When it cannot, the old file is written over.
    struct stat now;
    if (::fstat(fd_, &now) == 0 && (now.st_uid != uid_ || now.st_gid != gid_) && ::fchown(fd_, uid_, gid_) != 0)
      inPlace_ = true;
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
  if (!temp_.empty() && !nameless_) ::unlink(temp_.c_str());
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
  if (inPlace_) {
    CopyOverTarget();
  } else {
    if (replacing_ && ::fchmod(fd_, mode_) != 0) Fail(errno);
    RenameOverTarget();
  }
  // The new name (or size) reaches the disk with the folder.
  const int dir = ::open(DirectoryOf(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    (void)::fsync(dir);
    ::close(dir);
  }
}

void TFileReplacement::RenameOverTarget() {
  std::string named = temp_;
  if (nameless_) {
    // The file gets a name beside the target only for the moment of the
    // rename; the signals that end a run wait until it is over.
    sigset_t stop, old;
    sigemptyset(&stop);
    for (const int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&stop, s);
    pthread_sigmask(SIG_BLOCK, &stop, &old);
    int error = 0;
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
      named = target_ + ".part-" + UniqueSuffix(attempt);
      error = ::linkat(AT_FDCWD, temp_.c_str(), AT_FDCWD, named.c_str(), AT_SYMLINK_FOLLOW) == 0 ? 0 : errno;
      if (error != EEXIST) break;
    }
    if (!error) {
      const int fd = fd_;
      fd_ = -1;
      if (::close(fd) != 0) error = errno;
      else if (::rename(named.c_str(), target_.c_str()) != 0) error = errno;
      if (error) ::unlink(named.c_str());
    }
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
    if (error) Fail(error);
    done_ = true;
    return;
  }
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) Fail(errno);
  if (::rename(named.c_str(), target_.c_str()) != 0) Fail(errno);
  done_ = true;
}

void TFileReplacement::CopyOverTarget() {
  struct stat st;
  if (::fstat(fd_, &st) != 0) Fail(errno);
  const off_t size = st.st_size;
  const int out = ::open(target_.c_str(), O_WRONLY | O_CLOEXEC);
  if (out < 0) Fail(errno);
  auto fail = [&](int error) {
    ::close(out);
    Fail(error);
  };
  // The room for the new content first, so that a full disk is met before
  // the old content is touched (where the file system can tell).
  if (size > 0 && ::fallocate(out, 0, 0, size) != 0 && errno != EOPNOTSUPP && errno != ENOSYS) fail(errno);
  std::vector<char> buffer(1 << 16);
  for (off_t at = 0; at < size;) {
    const ssize_t n = ::pread(fd_, buffer.data(), buffer.size(), at);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) fail(n < 0 ? errno : EIO);
    for (ssize_t put = 0; put < n;) {
      const ssize_t w = ::pwrite(out, buffer.data() + put, static_cast<std::size_t>(n - put), at + put);
      if (w < 0 && errno == EINTR) continue;
      if (w < 0) fail(errno);
      put += w;
    }
    at += n;
  }
  if (::ftruncate(out, size) != 0 || ::fsync(out) != 0) fail(errno);
  if (::close(out) != 0) Fail(errno);
  Discard();
}

}  // namespace korva

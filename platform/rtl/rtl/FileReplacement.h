// Files written for the user (PDF, images, databases) appear whole or not at
// all, and behave as if written in place: the new content goes to a temporary
// file beside the file it replaces, is flushed to the disk, and then takes the
// old file's name in one rename. A new file gets the mode the user's umask
// gives (0666 less the umask); a replaced file keeps its mode (and, where the
// system allows, its owner); a symbolic link is written through, so the link
// stays and the file it leads to gets the new content.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace korva {

// The file that writing `path` changes: `path` itself, or the file its
// symbolic links lead to (which need not exist yet). Raises EInOutError for a
// loop of links.
std::string FileWriteTarget(const std::string& path);

class TFileReplacement {
public:
  // Creates the empty temporary file "<target>.<tag>-XXXXXX" beside the
  // target. Raises EInOutError naming `path` when the target is a folder or
  // not a regular file, or when the temporary file cannot be made.
  explicit TFileReplacement(const std::string& path, std::string_view tag = "part");
  // Removes the temporary file unless it was committed.
  ~TFileReplacement();
  TFileReplacement(const TFileReplacement&) = delete;
  TFileReplacement& operator=(const TFileReplacement&) = delete;

  const std::string& Path() const { return path_; }
  const std::string& Target() const { return target_; }
  // The temporary file; others (a database engine) may write it by name
  // before Commit.
  const std::string& TempPath() const { return temp_; }

  // Appends to the temporary file. On failure returns false and keeps the
  // reason for Commit, which then fails with it.
  bool Write(const void* data, std::size_t size);
  // Raises the failure of an earlier Write as Commit would, so that a long
  // writer can stop at the first one.
  void CheckWrites();
  // Flushes the content to the disk, gives it its mode and puts it in the
  // target's place. Raises EInOutError naming the path on any failure; the
  // temporary file is gone then and the old file is as it was.
  void Commit();
  // Drops the temporary file; the old file stays as it was.
  void Discard();

private:
  [[noreturn]] void Fail(int error);
  void CloseDescriptor();

  std::string path_, target_, temp_;
  int fd_ = -1;
  int writeError_ = 0;
  bool replacing_ = false;  // the target existed: its mode and owner carry over
  unsigned mode_ = 0;
  unsigned uid_ = 0, gid_ = 0;
  bool done_ = false;
};

}  // namespace korva

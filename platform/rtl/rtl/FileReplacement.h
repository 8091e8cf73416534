// Files written for the user (PDF, images, databases) appear whole or not at
// all, and behave as if written in place: the new content goes to a temporary
// file beside the file it replaces, is flushed to the disk, and then takes the
// old file's name in one rename. A new file gets the mode the user's umask
// gives (0666 less the umask); a replaced file keeps its mode, owner and
// group; a symbolic link is written through, so the link stays and the file
// it leads to gets the new content.
//
// A file the user may not write (its mode, or a folder the user may not
// write in) is refused before anything is written, as the shell would refuse
// it. The temporary file has no name in the folder until the moment of the
// rename, so a run that ends on its way (a signal, a crash) leaves nothing
// behind. A file whose owner or group this user cannot give a new file (a
// group the user is not in) is rewritten in place from the complete
// temporary copy instead of renamed over, so it keeps them.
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
  // Creates the empty, nameless temporary file in the target's folder.
  // Raises EInOutError naming `path` when the target is a folder or not a
  // regular file, when the user may not write it, or when the temporary file
  // cannot be made (no such folder, no right to write in it).
  explicit TFileReplacement(const std::string& path);
  // The same with a temporary file named "<target>.<tag>-XXXXXX", for a
  // writer that must make files beside it (a database engine's journal).
  // Such a file stays behind when the process is killed.
  TFileReplacement(const std::string& path, std::string_view tag);
  // Removes the temporary file unless it was committed.
  ~TFileReplacement();
  TFileReplacement(const TFileReplacement&) = delete;
  TFileReplacement& operator=(const TFileReplacement&) = delete;

  const std::string& Path() const { return path_; }
  const std::string& Target() const { return target_; }
  // A name of the temporary file by which others (a workbook library, a
  // database engine) may open and write it before Commit.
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
  void Start(std::string_view tag, bool nameless);
  [[noreturn]] void Fail(int error);
  void CloseDescriptor();
  void CopyOverTarget();
  void RenameOverTarget();

  std::string path_, target_, temp_;
  int fd_ = -1;
  int writeError_ = 0;
  bool replacing_ = false;  // the target existed: its mode and owner carry over
  bool nameless_ = false;   // temp_ is the descriptor's /proc name
  bool inPlace_ = false;    // the owner or group cannot carry over: copy over the target
  unsigned mode_ = 0;
  unsigned uid_ = 0, gid_ = 0;
  bool done_ = false;
};

}  // namespace korva

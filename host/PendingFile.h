#pragma once

#include <cstddef>
#include <string>
#include <sys/types.h>
#include <vector>

// A file the program writes, checked before anything is written and put in place only once it is
// complete. The target is the file the given path names after its links are followed (the links
// stay as they are); it may not exist yet, but its folder must, and the user must be allowed to
// write there. An existing target must be a regular file the user may write (as for cp: root may
// replace a read-only file) and, in a folder with the sticky bit, may replace. The file is written
// under a short temporary name beside the target and renamed onto it once every output of the run
// is finished, so the target is never half written; the replaced file's permissions, access list
// and (for root) owner carry over. Other hard links to a replaced file keep its old contents. The
// temporary file is removed when the object goes away before it is put in place (failure,
// interruption). [host main thread]
class PendingFile
{
public:
  PendingFile() = default;
  ~PendingFile();

  PendingFile(const PendingFile&) = delete;
  PendingFile& operator=(const PendingFile&) = delete;

  // Resolves the path and checks the target; nothing is created yet. On failure error names the
  // file and the reason.
  bool Prepare(const std::string& path, std::string& error);

  // Refuses outputs that are the same file as one of the inputs (paths as given, links followed)
  // or as one another, so that no run writes over what it reads or over what it writes elsewhere.
  static bool CheckApart(const std::vector<std::string>& inputs,
                         const std::vector<const PendingFile*>& outputs, std::string& error);

  // Creates the temporary file and opens it for reading and writing (the descriptor stays owned by
  // this object until Finish). On failure error names the file and the reason.
  bool Create(std::string& error);
  int Descriptor() const { return mDescriptor; }
  // Writes the bytes at the temporary file's current position.
  bool WriteAll(const void* data, std::size_t bytes, std::string& error);

  // The path as given (for messages), and the file written until it is put in place.
  const std::string& Path() const { return mPath; }
  const std::string& TemporaryPath() const { return mTemporary; }

  // Flushes the temporary file to the disk and closes it: it is complete.
  bool Finish(std::string& error);
  // Puts finished files in place: every target is checked again (it may have changed while the
  // files were written) before the first is renamed onto, so that a failure, or a signal that
  // arrived meanwhile, leaves every target as it was.
  static bool PutInPlace(const std::vector<PendingFile*>& files, std::string& error);
  // Finish and PutInPlace for a file written alone.
  bool Commit(std::string& error);

  // The error line for a file: "cannot write PATH: reason".
  std::string Error(const std::string& reason) const { return "cannot write " + mPath + ": " + reason; }

private:
  // The file a path names after its links are followed.
  struct Target
  {
    std::string mPath; // absolute, its folder free of links
    bool mExists = false;
    dev_t mDevice = 0;
    ino_t mInode = 0;
    mode_t mMode = 0;
    uid_t mOwner = 0;
    gid_t mGroup = 0;
  };

  bool Resolve(Target& target, std::string& error) const;
  bool Fail(const std::string& reason, std::string& error) const;
  // Gives the temporary file the replaced file's owner, permissions and access list.
  bool KeepAccess(std::string& error) const;
  void CloseDescriptor();

  std::string mPath;
  Target mTarget;
  std::string mTemporary;
  int mDescriptor = -1;
  bool mFinished = false;
  bool mCommitted = false;
};

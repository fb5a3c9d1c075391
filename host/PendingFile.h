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
// target's folder is opened once and everything in it is done relative to it, so that a folder
// whose path is longer than the system takes whole works as well as any. The temporary file is
// removed when the object goes away before it is put in place (failure, interruption); a temporary
// file that cannot be removed is noted for TakeLeftBehind. [host main thread]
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

  // The path as given, for messages.
  const std::string& Path() const { return mPath; }

  // Flushes the temporary file to the disk and closes it: it is complete.
  bool Finish(std::string& error);
  // Puts finished files in place, all or none: every target is checked again (it may have changed
  // while the files were written), then each file is renamed onto its target while the file it
  // replaces is kept under the temporary name. Only when every rename succeeded, and no signal
  // arrived meanwhile, are the kept files removed and the folders flushed to the disk; otherwise
  // every target is given back what it held, and error says why.
  static bool PutInPlace(const std::vector<PendingFile*>& files, std::string& error);
  // Finish and PutInPlace for a file written alone.
  bool Commit(std::string& error);

  // The temporary files that could not be removed since the last call, for the run's messages:
  // "DIR/.partial-XXXXXXXX is left behind (cannot remove it: reason); it is safe to delete", several
  // joined by "; ", or "" when none.
  static std::string TakeLeftBehind();

  // The error line for a file: "cannot write PATH: reason".
  std::string Error(const std::string& reason) const { return "cannot write " + mPath + ": " + reason; }

private:
  // The file a path names after its links are followed: a name in an open folder.
  struct Target
  {
    Target() = default;
    ~Target();
    Target(const Target&) = delete;
    Target& operator=(const Target&) = delete;
    Target& operator=(Target&& other) noexcept;

    int mFolder = -1;        // the folder, open
    std::string mFolderName; // for messages: as the path names it ("" for the working folder)
    std::string mName;
    dev_t mFolderDevice = 0;
    ino_t mFolderInode = 0;
    bool mExists = false;
    dev_t mDevice = 0;
    ino_t mInode = 0;
    mode_t mMode = 0;
    uid_t mOwner = 0;
    gid_t mGroup = 0;

    bool SamePlace(const Target& other) const;
  };

  // Where a file stands while the files are put in place.
  enum class EPlace
  {
    kWritten,  // under the temporary name
    kReplaced, // on the target, the replaced file kept under the temporary name
    kAdded     // on the target, where nothing was
  };

  bool Resolve(Target& target, std::string& error) const;
  bool Fail(const std::string& reason, std::string& error) const;
  // Gives the temporary file the replaced file's owner, permissions and access list.
  bool KeepAccess(std::string& error) const;
  void CloseDescriptor();
  // Renames the file onto its target (now: the target as it is now).
  bool Place(const Target& now, std::string& error);
  // Place for a file system that cannot exchange two names: the replaced file is renamed aside first.
  bool SetAsideAndPlace(std::string& error);
  // Creates an empty file under a new temporary name in the target's folder.
  bool CreateTemporary(int flags, mode_t mode, std::string& name, int& descriptor, std::string& error) const;
  // Gives the target back what it held before Place; false when that failed (error then says where
  // the replaced file is).
  bool Restore(std::string& error);
  // Removes a file of ours under a temporary name in the target's folder, or notes that it is left.
  void RemoveTemporary(const std::string& name) const;

  std::string mPath;
  Target mTarget;
  std::string mTemporary; // a name in the target's folder
  std::string mKept;      // where the replaced file is kept until every file is in place
  int mDescriptor = -1;
  bool mFinished = false;
  EPlace mPlace = EPlace::kWritten;
  bool mCommitted = false;
};

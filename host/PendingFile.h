#pragma once

#include <string>

// A file written under a temporary name beside its target and renamed onto the target only when it
// is complete, so that the target is never left half written. The temporary file is removed when
// the object goes away without a commit (failure, interruption).
class PendingFile
{
public:
  explicit PendingFile(std::string target);
  ~PendingFile();

  PendingFile(const PendingFile&) = delete;
  PendingFile& operator=(const PendingFile&) = delete;

  // Where to write: a hidden name in the target's directory, unique to this process.
  const std::string& TemporaryPath() const { return mTemporary; }
  const std::string& Target() const { return mTarget; }

  // Renames the finished temporary file onto the target.
  bool Commit(std::string& error);

private:
  std::string mTarget;
  std::string mTemporary;
  bool mCommitted = false;
};

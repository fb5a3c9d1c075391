#include "host/PendingFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>
#include <utility>

PendingFile::PendingFile(std::string target) : mTarget(std::move(target))
{
  const std::size_t slash = mTarget.rfind('/');
  const std::string dir = slash == std::string::npos ? std::string() : mTarget.substr(0, slash + 1);
  const std::string base = slash == std::string::npos ? mTarget : mTarget.substr(slash + 1);
  mTemporary = dir + "." + base + ".partial-" + std::to_string(static_cast<long>(getpid()));
}

PendingFile::~PendingFile()
{
  if (!mCommitted)
    std::remove(mTemporary.c_str());
}

bool PendingFile::Commit(std::string& error)
{
  if (std::rename(mTemporary.c_str(), mTarget.c_str()) != 0)
  {
    error = "cannot write " + mTarget + ": " + std::strerror(errno);
    return false;
  }
  mCommitted = true;
  return true;
}

#include "host/StateFile.h"

#include "host/PendingFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

bool ReadStateFile(const std::string& path, std::size_t maxBytes, std::vector<unsigned char>& data,
                   std::string& error)
{
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file)
  {
    error = "cannot read state file " + path + ": " + std::strerror(errno);
    return false;
  }
  data.assign(maxBytes + 1, 0);
  const std::size_t read = std::fread(data.data(), 1, data.size(), file);
  const bool failed = std::ferror(file) != 0;
  const int readErrno = errno;
  std::fclose(file);
  if (failed)
  {
    error = "cannot read state file " + path + ": " + std::strerror(readErrno);
    return false;
  }
  if (read > maxBytes)
  {
    error = "state file " + path + " is too large to be a state (over " + std::to_string(maxBytes) + " bytes)";
    return false;
  }
  data.resize(read);
  return true;
}

bool WriteStateFile(PendingFile& file, const std::vector<unsigned char>& data, std::string& error)
{
  return file.Create(error) && file.WriteAll(data.data(), data.size(), error);
}

#include "host/StateFile.h"

#include "host/DescriptorIO.h"
#include "host/InterruptGuard.h"
#include "host/PendingFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

bool ReadStateFile(const std::string& path, std::size_t maxBytes, std::vector<unsigned char>& data,
                   std::string& error)
{
  // Without blocking: a FIFO with no writer yet is waited for by the reads, where a signal ends the
  // wait.
  const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (descriptor < 0)
  {
    error = "cannot read state file " + path + ": " + std::strerror(errno);
    return false;
  }
  // One byte more than a state may have tells a file too large to be one.
  data.assign(maxBytes + 1, 0);
  DescriptorIO io(descriptor);
  const auto read = static_cast<std::size_t>(io.ReadNext(data.data(), static_cast<sf_count_t>(data.size())));
  close(descriptor);
  if (io.Failure() != 0)
  {
    error = InterruptGuard::Interrupted()
                ? InterruptGuard::Describe()
                : "cannot read state file " + path + ": " + std::strerror(io.Failure());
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

#include "host/DescriptorIO.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

SF_VIRTUAL_IO* DescriptorIO::Operations()
{
  static SF_VIRTUAL_IO operations = {&Length, &Seek, &Read, &Write, &Tell};
  return &operations;
}

sf_count_t DescriptorIO::Fail(int code)
{
  if (mFailure == 0)
    mFailure = code != 0 ? code : EIO;
  return -1;
}

bool DescriptorIO::Place()
{
  if (mOffset == mPosition)
    return true;
  const off_t placed = lseek(mDescriptor, static_cast<off_t>(mPosition), SEEK_SET);
  if (placed < 0)
  {
    mOffset = -1;
    Fail(errno);
    return false;
  }
  mOffset = placed;
  return true;
}

sf_count_t DescriptorIO::Length(void* user)
{
  auto& io = *static_cast<DescriptorIO*>(user);
  struct stat status = {};
  if (fstat(io.mDescriptor, &status) != 0)
    return io.Fail(errno);
  return static_cast<sf_count_t>(status.st_size);
}

sf_count_t DescriptorIO::Seek(sf_count_t offset, int whence, void* user)
{
  auto& io = *static_cast<DescriptorIO*>(user);
  sf_count_t base = 0;
  if (whence == SEEK_CUR)
    base = io.mPosition;
  else if (whence == SEEK_END)
  {
    base = Length(user);
    if (base < 0)
      return -1;
  }
  else if (whence != SEEK_SET)
    return io.Fail(EINVAL);
  if (base + offset < 0)
    return io.Fail(EINVAL);
  io.mPosition = base + offset;
  return io.mPosition;
}

sf_count_t DescriptorIO::Read(void* data, sf_count_t bytes, void* user)
{
  auto& io = *static_cast<DescriptorIO*>(user);
  auto* at = static_cast<char*>(data);
  sf_count_t done = 0;
  if (!io.Place())
    return 0;
  while (done < bytes)
  {
    const ssize_t got = read(io.mDescriptor, at + done, static_cast<size_t>(bytes - done));
    if (got < 0 && errno == EINTR)
      continue;
    if (got < 0)
    {
      io.Fail(errno);
      break;
    }
    if (got == 0) // the end of the file: a short read, not a failure
      break;
    done += got;
  }
  io.mPosition += done;
  io.mOffset = io.mPosition;
  return done;
}

sf_count_t DescriptorIO::Write(const void* data, sf_count_t bytes, void* user)
{
  auto& io = *static_cast<DescriptorIO*>(user);
  const auto* at = static_cast<const char*>(data);
  sf_count_t done = 0;
  if (!io.Place())
    return 0;
  while (done < bytes)
  {
    const ssize_t put = write(io.mDescriptor, at + done, static_cast<size_t>(bytes - done));
    if (put < 0 && errno == EINTR)
      continue;
    if (put <= 0)
    {
      io.Fail(put < 0 ? errno : EIO);
      break;
    }
    done += put;
  }
  io.mPosition += done;
  io.mOffset = io.mPosition;
  if (io.mPosition > io.mEnd)
    io.mEnd = io.mPosition;
  return done;
}

sf_count_t DescriptorIO::Tell(void* user) { return static_cast<DescriptorIO*>(user)->mPosition; }

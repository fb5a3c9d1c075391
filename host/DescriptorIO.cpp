#include "host/DescriptorIO.h"

#include "host/InterruptGuard.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

DescriptorIO::DescriptorIO(int descriptor) : mDescriptor(descriptor)
{
  struct stat status = {};
  if (fstat(descriptor, &status) != 0)
    Fail(errno);
  else
    mStream = S_ISFIFO(status.st_mode) || S_ISSOCK(status.st_mode) || S_ISCHR(status.st_mode);
}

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

void DescriptorIO::StartAt(sf_count_t position)
{
  mStart += position;
  mPosition = mStart;
}

sf_count_t DescriptorIO::Length(void* user)
{
  auto& io = *static_cast<DescriptorIO*>(user);
  if (io.mStream)
    return io.mLength >= 0 ? io.mLength - io.mStart : SF_COUNT_MAX;
  struct stat status = {};
  if (fstat(io.mDescriptor, &status) != 0)
    return io.Fail(errno);
  return static_cast<sf_count_t>(status.st_size) - io.mStart;
}

sf_count_t DescriptorIO::Seek(sf_count_t offset, int whence, void* user)
{
  auto& io = *static_cast<DescriptorIO*>(user);
  sf_count_t base = io.mStart;
  if (whence == SEEK_CUR)
    base = io.mPosition;
  else if (whence == SEEK_END)
  {
    // A stream has no end to seek to, as lseek says of a pipe: asked, not failed (libmpg123 asks).
    if (io.mStream && io.mLength < 0)
      return -1;
    const sf_count_t length = Length(user);
    if (length < 0)
      return -1;
    base = io.mStart + length;
  }
  else if (whence != SEEK_SET)
    return io.Fail(EINVAL);
  // A place before the start, or past the largest offset, is refused as lseek refuses it, the position
  // kept: libsndfile asks for one when it adds up a size left open (Wave64 that a stream writer left
  // at its largest), and carries on from where it is. Nothing is read or moved, so nothing fails.
  if ((offset > 0 && base > SF_COUNT_MAX - offset) || base + offset < io.mStart)
    return -1;
  // A stream cannot give again what it no longer keeps.
  if (io.mStream && base + offset < io.mKeptFrom)
    return io.Fail(ESPIPE);
  io.mPosition = base + offset;
  return io.mPosition - io.mStart;
}

sf_count_t DescriptorIO::Read(void* data, sf_count_t bytes, void* user)
{
  return static_cast<DescriptorIO*>(user)->ReadNext(data, bytes);
}

sf_count_t DescriptorIO::ReadNext(void* data, sf_count_t bytes)
{
  return mStream ? ReadStream(static_cast<char*>(data), bytes) : ReadFile(static_cast<char*>(data), bytes);
}

sf_count_t DescriptorIO::ReadFile(char* data, sf_count_t bytes)
{
  sf_count_t done = 0;
  if (!Place())
    return 0;
  while (done < bytes)
  {
    const ssize_t got = read(mDescriptor, data + done, static_cast<size_t>(bytes - done));
    if (got < 0 && errno == EINTR && !InterruptGuard::Interrupted())
      continue;
    if (got < 0)
    {
      Fail(errno);
      break;
    }
    if (got == 0) // the end of the file: a short read, not a failure
      break;
    done += got;
  }
  mPosition += done;
  mOffset = mPosition;
  return done;
}

sf_count_t DescriptorIO::ReadAt(sf_count_t offset, void* data, sf_count_t bytes)
{
  auto* at = static_cast<char*>(data);
  sf_count_t done = 0;
  if (mStream)
  {
    // Only what the stream still keeps: reading on would take bytes from it out of turn.
    const sf_count_t from = mStart + offset;
    const sf_count_t kept = mKeptFrom + static_cast<sf_count_t>(mKept.size());
    if (offset < 0 || from < mKeptFrom || from >= kept)
      return 0;
    done = std::min(bytes, kept - from);
    std::memcpy(at, mKept.data() + (from - mKeptFrom), static_cast<std::size_t>(done));
    return done;
  }
  while (done < bytes)
  {
    const ssize_t got = pread(mDescriptor, at + done, static_cast<size_t>(bytes - done),
                              static_cast<off_t>(mStart + offset + done));
    if (got < 0 && errno == EINTR && !InterruptGuard::Interrupted())
      continue;
    if (got < 0)
    {
      Fail(errno);
      break;
    }
    if (got == 0)
      break;
    done += got;
  }
  return done;
}

sf_count_t DescriptorIO::ReadStream(char* data, sf_count_t bytes)
{
  if (mPosition < mKeptFrom)
  {
    Fail(ESPIPE);
    return 0;
  }
  sf_count_t done = 0;
  if (mPosition < mTaken)
  {
    done = std::min(bytes, mTaken - mPosition);
    std::memcpy(data, mKept.data() + (mPosition - mKeptFrom), static_cast<std::size_t>(done));
    mPosition += done;
  }
  if (mLength >= 0)
    return done;
  // Then from the stream, after the bytes a forward seek passed over, unless keeping them would take
  // the stream too far: libsndfile, looking beyond the audio, finds an end there instead.
  const sf_count_t passed = mPosition - mTaken;
  const bool tooFar = mKeeping && passed > 0 && mPosition - mKeptFrom > kMaxKeptBytes;
  if (done < bytes && !tooFar)
  {
    // Once the header is read, what was kept is not needed after the position has passed it.
    if (!mKeeping && !mKept.empty())
    {
      mKept.clear();
      mKept.shrink_to_fit();
    }
    if (passed == 0 || TakeAll(nullptr, passed) == passed)
    {
      const sf_count_t got = TakeAll(data + done, bytes - done);
      done += got;
      mPosition += got;
    }
  }
  return done;
}

void DescriptorIO::TakeWhole(sf_count_t most, bool whole)
{
  if (!mStream || mLength >= 0)
    return;
  const bool keeping = mKeeping;
  mKeeping = true;
  // One byte more tells a stream that ends at most bytes from one that goes on.
  if (mTaken <= most)
    TakeAll(nullptr, most + 1 - mTaken);
  mKeeping = keeping;
  if (mTaken <= most || !whole)
    mLength = std::min(mTaken, most);
}

sf_count_t DescriptorIO::TakeAll(char* data, sf_count_t count)
{
  char discarded[16384];
  sf_count_t taken = 0;
  while (taken < count)
  {
    char* into = data ? data + taken : discarded;
    const sf_count_t room = data ? count - taken : std::min<sf_count_t>(count - taken, sizeof(discarded));
    const sf_count_t got = Take(into, room);
    if (got <= 0)
      break;
    if (mKeeping)
      mKept.insert(mKept.end(), into, into + got);
    taken += got;
    mTaken += got;
    if (!mKeeping)
      mKeptFrom = mTaken;
  }
  return taken;
}

sf_count_t DescriptorIO::Take(char* data, sf_count_t bytes)
{
  for (;;)
  {
    if (!InterruptGuard::WaitUntilReady(mDescriptor, POLLIN))
      return Fail(InterruptGuard::Interrupted() ? EINTR : errno);
    const ssize_t got = read(mDescriptor, data, static_cast<size_t>(bytes));
    if (got >= 0)
      return got;
    if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
      return Fail(errno);
  }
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

sf_count_t DescriptorIO::Tell(void* user)
{
  const auto& io = *static_cast<DescriptorIO*>(user);
  return io.mPosition - io.mStart;
}

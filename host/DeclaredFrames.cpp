#include "host/DeclaredFrames.h"

#include <cstring>
#include <unistd.h>

namespace
{

// Chunks looked at before the search gives up (a file of empty chunks would otherwise keep it long).
constexpr int kMaxChunks = 1000;
// Sizes streaming writers leave in a header they cannot go back to.
constexpr std::uint64_t kOpenLength = 0xFFFFFFFFu;

std::uint64_t Little(const unsigned char* bytes, int count)
{
  std::uint64_t value = 0;
  for (int i = count - 1; i >= 0; --i)
    value = (value << 8) | bytes[i];
  return value;
}

std::uint64_t Big(const unsigned char* bytes, int count)
{
  std::uint64_t value = 0;
  for (int i = 0; i < count; ++i)
    value = (value << 8) | bytes[i];
  return value;
}

bool ReadAt(int file, std::uint64_t offset, unsigned char* bytes, std::size_t count)
{
  return pread(file, bytes, count, static_cast<off_t>(offset)) == static_cast<ssize_t>(count);
}

bool Is(const unsigned char* bytes, const char* text) { return std::memcmp(bytes, text, 4) == 0; }

std::int64_t Frames(std::uint64_t bytes, int bytesPerFrame)
{
  return static_cast<std::int64_t>(bytes / static_cast<std::uint64_t>(bytesPerFrame));
}

// RIFF WAVE, and RF64 / BW64 whose data size stands in their ds64 chunk.
std::int64_t WaveFrames(int file, int bytesPerFrame)
{
  std::uint64_t offset = 12;
  std::uint64_t longDataSize = 0;
  unsigned char chunk[16];
  for (int i = 0; i < kMaxChunks && ReadAt(file, offset, chunk, 8); ++i)
  {
    const std::uint64_t size = Little(chunk + 4, 4);
    if (Is(chunk, "ds64") && ReadAt(file, offset + 8, chunk, 16))
      longDataSize = Little(chunk + 8, 8);
    else if (Is(chunk, "data"))
    {
      if (size == kOpenLength && longDataSize > 0)
        return Frames(longDataSize, bytesPerFrame);
      return size == 0 || size == kOpenLength ? -1 : Frames(size, bytesPerFrame);
    }
    offset += 8 + size + (size & 1);
  }
  return -1;
}

// Wave64: chunks named by 16-byte identifiers whose first 4 bytes read as the RIFF names, sizes of 8
// bytes counting the 24 bytes of the chunk header, aligned to 8 bytes.
std::int64_t Wave64Frames(int file, int bytesPerFrame)
{
  std::uint64_t offset = 40;
  unsigned char chunk[24];
  for (int i = 0; i < kMaxChunks && ReadAt(file, offset, chunk, 24); ++i)
  {
    const std::uint64_t size = Little(chunk + 16, 8);
    if (size < 24)
      return -1;
    if (Is(chunk, "data"))
      return Frames(size - 24, bytesPerFrame);
    offset += (size + 7) & ~std::uint64_t{7};
  }
  return -1;
}

// AIFF and AIFF-C declare the frames themselves, in the COMM chunk.
std::int64_t AiffFrames(int file)
{
  std::uint64_t offset = 12;
  unsigned char chunk[8];
  for (int i = 0; i < kMaxChunks && ReadAt(file, offset, chunk, 8); ++i)
  {
    const std::uint64_t size = Big(chunk + 4, 4);
    if (Is(chunk, "COMM"))
    {
      unsigned char common[6];
      if (!ReadAt(file, offset + 8, common, 6))
        return -1;
      const std::uint64_t frames = Big(common + 2, 4);
      return frames == 0 || frames == kOpenLength ? -1 : static_cast<std::int64_t>(frames);
    }
    offset += 8 + size + (size & 1);
  }
  return -1;
}

} // namespace

std::int64_t DeclaredFrames(int file, int bytesPerFrame)
{
  if (bytesPerFrame <= 0)
    return -1;
  unsigned char head[28];
  if (!ReadAt(file, 0, head, sizeof(head)))
    return -1;
  if ((Is(head, "RIFF") || Is(head, "RF64") || Is(head, "BW64")) && Is(head + 8, "WAVE"))
    return WaveFrames(file, bytesPerFrame);
  if (Is(head, "riff") && Is(head + 4, "\x2e\x91\xcf\x11") && Is(head + 24, "wave"))
    return Wave64Frames(file, bytesPerFrame);
  if (Is(head, "FORM") && (Is(head + 8, "AIFF") || Is(head + 8, "AIFC")))
    return AiffFrames(file);
  if (Is(head, ".snd"))
  {
    const std::uint64_t size = Big(head + 8, 4);
    return size == kOpenLength ? -1 : Frames(size, bytesPerFrame);
  }
  return -1;
}

#include "host/DeclaredFrames.h"

#include "host/DescriptorIO.h"

#include <cstring>

namespace
{

// Chunks looked at before the search gives up (a file of empty chunks would otherwise keep it long).
constexpr int kMaxChunks = 1000;
// Sizes streaming writers leave in a header they cannot go back to.
constexpr std::uint64_t kOpenLength = 0xFFFFFFFFu;
constexpr std::uint64_t kOpenLongLength = ~std::uint64_t{0};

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

bool ReadAt(DescriptorIO& file, std::uint64_t offset, unsigned char* bytes, std::size_t count)
{
  const auto wanted = static_cast<sf_count_t>(count);
  return offset <= static_cast<std::uint64_t>(SF_COUNT_MAX) &&
         file.ReadAt(static_cast<sf_count_t>(offset), bytes, wanted) == wanted;
}

bool Is(const unsigned char* bytes, const char* text) { return std::memcmp(bytes, text, 4) == 0; }

std::int64_t Frames(std::uint64_t bytes, int bytesPerFrame)
{
  return static_cast<std::int64_t>(bytes / static_cast<std::uint64_t>(bytesPerFrame));
}

// The data chunk of a RIFF WAVE, RF64 or BW64 file: where its audio starts, the size the chunk
// declares and, for RF64 and BW64, the 64-bit size of their ds64 chunk (0 when there is none).
struct WaveData
{
  std::uint64_t mOffset = 0;
  std::uint64_t mSize = 0;
  std::uint64_t mLongSize = 0;

  // The writer left the length open: the audio runs to the end of the file.
  bool Open() const
  {
    return (mSize == 0 || mSize == kOpenLength) && (mLongSize == 0 || mLongSize == kOpenLongLength);
  }
};

bool FindWaveData(DescriptorIO& file, WaveData& data)
{
  std::uint64_t offset = 12;
  unsigned char chunk[16];
  for (int i = 0; i < kMaxChunks && ReadAt(file, offset, chunk, 8); ++i)
  {
    const std::uint64_t size = Little(chunk + 4, 4);
    if (Is(chunk, "ds64") && ReadAt(file, offset + 8, chunk, 16))
      data.mLongSize = Little(chunk + 8, 8);
    else if (Is(chunk, "data"))
    {
      data.mOffset = offset + 8;
      data.mSize = size;
      return true;
    }
    offset += 8 + size + (size & 1);
  }
  return false;
}

bool IsWave(const unsigned char* head)
{
  return (Is(head, "RIFF") || Is(head, "RF64") || Is(head, "BW64")) && Is(head + 8, "WAVE");
}

std::int64_t WaveFrames(DescriptorIO& file, int bytesPerFrame)
{
  WaveData data;
  if (!FindWaveData(file, data) || data.Open() || data.mSize == 0)
    return -1;
  return Frames(data.mSize == kOpenLength ? data.mLongSize : data.mSize, bytesPerFrame);
}

// Wave64: chunks named by 16-byte identifiers whose first 4 bytes read as the RIFF names, sizes of 8
// bytes counting the 24 bytes of the chunk header, aligned to 8 bytes.
std::int64_t Wave64Frames(DescriptorIO& file, int bytesPerFrame)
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
std::int64_t AiffFrames(DescriptorIO& file)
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

std::int64_t DeclaredFrames(DescriptorIO& file, int bytesPerFrame)
{
  if (bytesPerFrame <= 0)
    return -1;
  unsigned char head[28];
  if (!ReadAt(file, 0, head, sizeof(head)))
    return -1;
  if (IsWave(head))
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

std::int64_t OpenWaveDataOffset(DescriptorIO& file)
{
  unsigned char head[12];
  WaveData data;
  if (!ReadAt(file, 0, head, sizeof(head)) || !IsWave(head) || !FindWaveData(file, data) || !data.Open())
    return -1;
  return static_cast<std::int64_t>(data.mOffset);
}

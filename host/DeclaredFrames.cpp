#include "host/DeclaredFrames.h"

#include "host/DescriptorIO.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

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
bool Is2(const unsigned char* bytes, const char* text) { return std::memcmp(bytes, text, 2) == 0; }

std::int64_t Frames(std::uint64_t bytes, int bytesPerFrame)
{
  return bytesPerFrame > 0 ? static_cast<std::int64_t>(bytes / static_cast<std::uint64_t>(bytesPerFrame)) : -1;
}

// A chunk of a RIFF-like container: where its contents start, and the size it declares for them.
struct Chunk
{
  std::uint64_t mContents = 0;
  std::uint64_t mSize = 0;
};

// RIFF WAVE, RF64 and BW64 (little-endian sizes) and AIFF (big-endian ones): 8-byte chunk headers
// after the 12-byte file header, chunks padded to even lengths.
bool FindChunk(DescriptorIO& file, const char* name, bool bigEndian, Chunk& found)
{
  std::uint64_t offset = 12;
  unsigned char chunk[8];
  for (int i = 0; i < kMaxChunks && ReadAt(file, offset, chunk, 8); ++i)
  {
    const std::uint64_t size = bigEndian ? Big(chunk + 4, 4) : Little(chunk + 4, 4);
    if (Is(chunk, name))
    {
      found = {offset + 8, size};
      return true;
    }
    offset += 8 + size + (size & 1);
  }
  return false;
}

// Wave64: chunks named by 16-byte identifiers whose first 4 bytes read as the RIFF names, sizes of 8
// bytes counting the 24 bytes of the chunk header, aligned to 8 bytes.
bool FindWave64Chunk(DescriptorIO& file, const char* name, Chunk& found)
{
  std::uint64_t offset = 40;
  unsigned char chunk[24];
  for (int i = 0; i < kMaxChunks && ReadAt(file, offset, chunk, 24); ++i)
  {
    const std::uint64_t size = Little(chunk + 16, 8);
    if (size < 24)
      return false;
    if (Is(chunk, name))
    {
      found = {offset + 24, size - 24};
      return true;
    }
    offset += (size + 7) & ~std::uint64_t{7};
  }
  return false;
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
  Chunk ds64;
  Chunk chunk;
  unsigned char sizes[16];
  if (FindChunk(file, "ds64", false, ds64) && ReadAt(file, ds64.mContents, sizes, 16))
    data.mLongSize = Little(sizes + 8, 8);
  if (!FindChunk(file, "data", false, chunk))
    return false;
  data.mOffset = chunk.mContents;
  data.mSize = chunk.mSize;
  return true;
}

bool IsWave(const unsigned char* head)
{
  return (Is(head, "RIFF") || Is(head, "RF64") || Is(head, "BW64")) && Is(head + 8, "WAVE");
}

bool IsWave64(const unsigned char* head)
{
  return Is(head, "riff") && Is(head + 4, "\x2e\x91\xcf\x11") && Is(head + 24, "wave");
}

bool IsAiff(const unsigned char* head)
{
  return Is(head, "FORM") && (Is(head + 8, "AIFF") || Is(head + 8, "AIFC"));
}

std::int64_t WaveFrames(DescriptorIO& file, int bytesPerFrame)
{
  WaveData data;
  if (!FindWaveData(file, data) || data.Open() || data.mSize == 0)
    return -1;
  return Frames(data.mSize == kOpenLength ? data.mLongSize : data.mSize, bytesPerFrame);
}

// AIFF and AIFF-C declare the frames themselves, in the COMM chunk.
std::int64_t AiffFrames(DescriptorIO& file)
{
  Chunk common;
  unsigned char fields[6];
  if (!FindChunk(file, "COMM", true, common) || !ReadAt(file, common.mContents, fields, 6))
    return -1;
  const std::uint64_t frames = Big(fields + 2, 4);
  return frames == 0 || frames == kOpenLength ? -1 : static_cast<std::int64_t>(frames);
}

// Core Audio Format: chunks of a 4-byte type and a signed 8-byte size after an 8-byte file header. The
// desc chunk gives the bytes and frames of a packet; packets of constant size (PCM, u-law, A-law) are
// counted in the data chunk, whose size (unless -1: open, to the end of the file) includes a 4-byte
// edit count; packets of varying size (ALAC) are counted by the packet table's valid frames.
std::int64_t CafFrames(DescriptorIO& file)
{
  std::uint64_t offset = 8;
  std::uint64_t bytesPerPacket = 0;
  std::uint64_t framesPerPacket = 0;
  unsigned char chunk[24];
  for (int i = 0; i < kMaxChunks && ReadAt(file, offset, chunk, 12); ++i)
  {
    const std::uint64_t size = Big(chunk + 4, 8);
    if (Is(chunk, "desc") && ReadAt(file, offset + 12, chunk, 24))
    {
      bytesPerPacket = Big(chunk + 16, 4);
      framesPerPacket = Big(chunk + 20, 4);
    }
    else if (Is(chunk, "pakt") && bytesPerPacket == 0)
    {
      if (!ReadAt(file, offset + 12, chunk, 16))
        return -1;
      const std::uint64_t frames = Big(chunk + 8, 8);
      return frames == 0 || frames > static_cast<std::uint64_t>(INT64_MAX) ? -1 : static_cast<std::int64_t>(frames);
    }
    else if (Is(chunk, "data") && bytesPerPacket > 0)
    {
      if (size == kOpenLongLength || size < 4 || framesPerPacket == 0)
        return -1;
      const std::uint64_t packets = (size - 4) / bytesPerPacket;
      return packets > static_cast<std::uint64_t>(INT64_MAX) / framesPerPacket
                 ? -1
                 : static_cast<std::int64_t>(packets * framesPerPacket);
    }
    if (size > kOpenLongLength / 2)
      return -1;
    offset += 12 + size;
  }
  return -1;
}

// Creative Voice: blocks of a 1-byte type and a 3-byte size after the header, whose own size is at
// byte 20. The audio is that of the first sound block: type 1 (2 bytes of rate and codec before it)
// or type 9 (12 bytes of rate, bits, channels and codec).
std::int64_t VocFrames(DescriptorIO& file, int bytesPerFrame)
{
  unsigned char block[4];
  if (!ReadAt(file, 20, block, 2))
    return -1;
  std::uint64_t offset = Little(block, 2);
  for (int i = 0; i < kMaxChunks && ReadAt(file, offset, block, 4); ++i)
  {
    const std::uint64_t size = Little(block + 1, 3);
    if (block[0] == 0)
      return -1;
    if (block[0] == 1 || block[0] == 9)
    {
      const std::uint64_t before = block[0] == 1 ? 2 : 12;
      return size < before ? -1 : Frames(size - before, bytesPerFrame);
    }
    offset += 4 + size;
  }
  return -1;
}


// NIST SPHERE: a text header of "name -type value" lines, its size on the second line; the frames are
// its sample_count.
std::int64_t NistFrames(DescriptorIO& file)
{
  unsigned char bytes[4096] = {};
  const sf_count_t got = file.ReadAt(0, bytes, sizeof(bytes) - 1);
  if (got < 16 || std::memcmp(bytes, "NIST_1A\n", 8) != 0)
    return -1;
  const char* text = reinterpret_cast<const char*>(bytes);
  const char* field = std::strstr(text, "\nsample_count -i ");
  const char* end = std::strstr(text, "\nend_head");
  if (field == nullptr || (end != nullptr && field > end))
    return -1;
  std::uint64_t frames = 0;
  const char* digit = field + std::strlen("\nsample_count -i ");
  for (; *digit >= '0' && *digit <= '9' && frames < kOpenLongLength / 20; ++digit)
    frames = frames * 10 + static_cast<std::uint64_t>(*digit - '0');
  return frames == 0 || *digit != '\n' ? -1 : static_cast<std::int64_t>(frames);
}

// MAT4: matrices of a 20-byte header (type, rows, columns, imaginary flag, name length), the name
// and the numbers; a type under 1000 is little-endian, from 1000 to 1999 big-endian. The first holds
// the rate (one double), the second the audio: a row per channel, a column per frame.
std::int64_t Mat4Frames(DescriptorIO& file)
{
  unsigned char header[20];
  if (!ReadAt(file, 0, header, sizeof(header)))
    return -1;
  const bool big = Little(header, 4) >= 1000;
  const auto field = [&](int index) { return big ? Big(header + 4 * index, 4) : Little(header + 4 * index, 4); };
  if (field(0) % 1000 != 0 || field(1) != 1 || field(2) != 1 || field(4) > 256)
    return -1;
  if (!ReadAt(file, 20 + field(4) + 8, header, sizeof(header)))
    return -1;
  const std::uint64_t frames = field(2);
  return frames == 0 || frames >= kOpenLength ? -1 : static_cast<std::int64_t>(frames);
}

// MAT5: a 128-byte header whose last 2 bytes tell the byte order ("IM": little-endian), then data
// elements of a 4-byte type and a 4-byte size. The first matrix holds the rate, the second the
// audio; inside a matrix its flags (a 16-byte element) come first, then its dimensions: rows (one a
// channel) and columns (one a frame).
std::int64_t Mat5Frames(DescriptorIO& file)
{
  unsigned char bytes[24];
  if (!ReadAt(file, 126, bytes, 2) || (!Is2(bytes, "IM") && !Is2(bytes, "MI")))
    return -1;
  const bool big = Is2(bytes, "MI");
  const auto number = [&](const unsigned char* at) { return big ? Big(at, 4) : Little(at, 4); };
  std::uint64_t offset = 128;
  constexpr std::uint64_t kMatrix = 14;
  constexpr std::uint64_t kInt32 = 5;
  for (int matrix = 0; matrix < 2; ++matrix)
  {
    if (!ReadAt(file, offset, bytes, 8) || number(bytes) != kMatrix)
      return -1;
    if (matrix == 0)
    {
      offset += 8 + number(bytes + 4);
      continue;
    }
    if (!ReadAt(file, offset + 8 + 16, bytes, 16) || number(bytes) != kInt32 || number(bytes + 4) != 8)
      return -1;
  }
  const std::uint64_t frames = number(bytes + 12);
  return frames == 0 || frames >= kOpenLength ? -1 : static_cast<std::int64_t>(frames);
}

// MIDI Sample Dump: a 21-byte dump header, then packets of 127 bytes, each of 5 bytes, 120 bytes of
// samples and 2 more. The samples take 2, 3 or 4 bytes of 7 bits, as their bits need.
constexpr std::uint64_t kSdsHeader = 21;
constexpr std::uint64_t kSdsPacket = 127;
constexpr std::uint64_t kSdsPacketSamples = 120;

std::uint64_t Seven(const unsigned char* bytes, int count)
{
  std::uint64_t value = 0;
  for (int i = count - 1; i >= 0; --i)
    value = (value << 7) | (bytes[i] & 0x7F);
  return value;
}

bool IsSds(const unsigned char* head) { return head[0] == 0xF0 && head[1] == 0x7E && head[3] == 0x01; }

// Its length, in samples (one channel), at byte 10.
std::int64_t SdsFrames(const unsigned char* head)
{
  const std::uint64_t frames = Seven(head + 10, 3);
  return frames == 0 ? -1 : static_cast<std::int64_t>(frames);
}

// FastTracker 2 instrument: a 298-byte header whose last 2 bytes count the samples, then a 40-byte
// header for each, starting with its length in bytes; bit 4 of its type byte (at 14) marks 16-bit
// samples. libsndfile writes a length of 0: none declared.
std::int64_t XiFrames(DescriptorIO& file)
{
  unsigned char bytes[17];
  if (!ReadAt(file, 296, bytes, 2) || Little(bytes, 2) != 1 || !ReadAt(file, 298, bytes, 15))
    return -1;
  const std::uint64_t size = Little(bytes, 4);
  return size == 0 ? -1 : static_cast<std::int64_t>(size / ((bytes[14] & 0x10) != 0 ? 2 : 1));
}

} // namespace

std::int64_t DeclaredFrames(DescriptorIO& file, int bytesPerFrame, int container)
{
  unsigned char head[28];
  if (!ReadAt(file, 0, head, sizeof(head)))
    return -1;
  if (IsWave(head))
    return WaveFrames(file, bytesPerFrame);
  Chunk data;
  if (IsWave64(head))
    return FindWave64Chunk(file, "data", data) ? Frames(data.mSize, bytesPerFrame) : -1;
  if (IsAiff(head))
    return AiffFrames(file);
  if (Is(head, ".snd"))
  {
    const std::uint64_t size = Big(head + 8, 4);
    return size == kOpenLength ? -1 : Frames(size, bytesPerFrame);
  }
  if (Is(head, "caff"))
    return CafFrames(file);
  if (std::memcmp(head, "Creative Voice File\x1a", 20) == 0)
    return VocFrames(file, bytesPerFrame);
  // Audio Visual Research: the frames in its 128-byte header.
  unsigned char frames[4];
  if (Is(head, "2BIT") && ReadAt(file, 26, frames, 4) && Big(frames, 4) != 0)
    return static_cast<std::int64_t>(Big(frames, 4));
  // IFF 8SVX (and libsndfile's 16SV): a BODY chunk of the samples.
  if (Is(head, "FORM") && (Is(head + 8, "8SVX") || Is(head + 8, "16SV")))
    return FindChunk(file, "BODY", true, data) && data.mSize != kOpenLength ? Frames(data.mSize, bytesPerFrame) : -1;
  // Psion WVE: the samples counted after a 16-byte name and a 2-byte version.
  if (std::memcmp(head, "ALawSoundFile**", 16) == 0)
    return Big(head + 18, 4) == 0 ? -1 : static_cast<std::int64_t>(Big(head + 18, 4));
  if (IsSds(head))
    return SdsFrames(head);
  // The types below have no signature of their own: taken where libsndfile found the type.
  switch (container)
  {
  case SF_FORMAT_NIST:
    return NistFrames(file);
  case SF_FORMAT_MAT4:
    return Mat4Frames(file);
  case SF_FORMAT_MAT5:
    return Mat5Frames(file);
  case SF_FORMAT_XI:
    return XiFrames(file);
  case SF_FORMAT_MPC2K:
    // Akai MPC 2000: the frames at byte 30 of its 42-byte header, after its start and loop end.
  {
    unsigned char frames[4];
    if (head[0] != 1 || head[1] != 4 || !ReadAt(file, 30, frames, 4) || Little(frames, 4) == 0)
      return -1;
    return static_cast<std::int64_t>(Little(frames, 4));
  }
  default:
    return -1;
  }
}

namespace
{

// An IEEE 754 extended-precision number (1 sign bit, 15 exponent bits, 64 bits of mantissa with its
// integer bit), big-endian, as AIFF stores its rate.
double Extended(const unsigned char* bytes)
{
  const int exponent = static_cast<int>(Big(bytes, 2) & 0x7FFF);
  const std::uint64_t mantissa = Big(bytes + 2, 8);
  const double sign = (bytes[0] & 0x80) != 0 ? -1.0 : 1.0;
  if (exponent == 0x7FFF)
    return (mantissa << 1) == 0 ? sign * HUGE_VAL : std::nan("");
  return sign * std::ldexp(static_cast<double>(mantissa), exponent - 16383 - 63);
}

double BigDouble(const unsigned char* bytes)
{
  const std::uint64_t bits = Big(bytes, 8);
  double value = 0.0;
  std::memcpy(&value, &bits, sizeof(value));
  return value;
}

} // namespace

bool DeclaredRate(DescriptorIO& file, double& rate)
{
  unsigned char head[28];
  unsigned char field[10];
  Chunk format;
  if (!ReadAt(file, 0, head, sizeof(head)))
    return false;
  // WAVE's and Wave64's fmt chunks: a format tag, the channels, then the rate, of 2, 2 and 4 bytes.
  if ((IsWave(head) && FindChunk(file, "fmt ", false, format)) || (IsWave64(head) && FindWave64Chunk(file, "fmt ", format)))
  {
    if (!ReadAt(file, format.mContents + 4, field, 4))
      return false;
    rate = static_cast<double>(Little(field, 4));
    return true;
  }
  // AIFF's COMM chunk: the channels, the frames and the bits, of 2, 4 and 2 bytes, then the rate.
  if (IsAiff(head))
  {
    if (!FindChunk(file, "COMM", true, format) || !ReadAt(file, format.mContents + 8, field, 10))
      return false;
    rate = Extended(field);
    return true;
  }
  if (Is(head, ".snd"))
  {
    rate = static_cast<double>(Big(head + 16, 4));
    return true;
  }
  // CAF: the desc chunk comes first, and starts with the rate.
  if (Is(head, "caff") && Is(head + 8, "desc") && ReadAt(file, 20, field, 8))
  {
    rate = BigDouble(field);
    return true;
  }
  return false;
}

namespace
{

// Chunks with names of printable characters run from offset to exactly the end of the file (the last
// one's pad byte may be missing), at least one of them.
bool ChunksRunToTheEnd(DescriptorIO& file, std::uint64_t offset, std::uint64_t length)
{
  unsigned char chunk[8];
  for (int i = 0; i < kMaxChunks && offset < length && ReadAt(file, offset, chunk, 8); ++i)
  {
    for (int c = 0; c < 4; ++c)
      if (chunk[c] < 0x20 || chunk[c] > 0x7E)
        return false;
    const std::uint64_t size = Little(chunk + 4, 4);
    offset += 8 + size;
    if (offset == length)
      return true;
    offset += size & 1;
    if (offset == length)
      return true;
  }
  return false;
}

} // namespace

std::int64_t OpenWaveFramesBeforeChunks(DescriptorIO& file, int bytesPerFrame)
{
  unsigned char head[12];
  WaveData data;
  if (bytesPerFrame <= 0 || !ReadAt(file, 0, head, sizeof(head)) || !IsWave(head) || !FindWaveData(file, data) ||
      !data.Open())
    return -1;
  const sf_count_t length = DescriptorIO::Operations()->get_filelen(&file);
  if (length <= 0 || length == SF_COUNT_MAX || data.mOffset >= static_cast<std::uint64_t>(length))
    return -1;
  if (ChunksRunToTheEnd(file, data.mOffset, static_cast<std::uint64_t>(length)))
    return 0;
  // A fact chunk's count of frames, where a writer gave it though it left the data size open.
  Chunk fact;
  unsigned char count[4];
  if (!FindChunk(file, "fact", false, fact) || fact.mSize < 4 || !ReadAt(file, fact.mContents, count, 4))
    return -1;
  const std::uint64_t frames = Little(count, 4);
  const std::uint64_t end = data.mOffset + frames * static_cast<std::uint64_t>(bytesPerFrame);
  return frames > 0 && frames < kOpenLength && end < static_cast<std::uint64_t>(length) &&
                 ChunksRunToTheEnd(file, end + (end - data.mOffset) % 2, static_cast<std::uint64_t>(length))
             ? static_cast<std::int64_t>(frames)
             : -1;
}

bool OggEndsWhole(DescriptorIO& file)
{
  // A page holds at most 255 segments of at most 255 bytes after its 27-byte header and their table.
  constexpr sf_count_t kLongestPage = 27 + 255 + 255 * 255;
  const sf_count_t length = DescriptorIO::Operations()->get_filelen(&file);
  if (length <= 0 || length == SF_COUNT_MAX)
    return true;
  const sf_count_t from = length > kLongestPage ? length - kLongestPage : 0;
  std::vector<unsigned char> tail(static_cast<std::size_t>(length - from));
  if (!ReadAt(file, static_cast<std::uint64_t>(from), tail.data(), tail.size()))
    return false;
  // The last page is the one whose header, segment table and segments end where the file does; the
  // stream's last page carries the end-of-stream flag.
  for (std::size_t at = tail.size() >= 27 ? tail.size() - 27 : 0; at + 27 <= tail.size(); --at)
  {
    if (Is(&tail[at], "OggS") && (tail[at + 5] & 0x04) != 0 && at + 27 + tail[at + 26] <= tail.size())
    {
      std::size_t end = at + 27 + tail[at + 26];
      for (std::size_t i = 0; i < tail[at + 26]; ++i)
        end += tail[at + 27 + i];
      if (end == tail.size())
        return true;
    }
    if (at == 0)
      break;
  }
  return false;
}

std::int64_t OpenWaveDataOffset(DescriptorIO& file)
{
  unsigned char head[12];
  WaveData data;
  if (!ReadAt(file, 0, head, sizeof(head)) || !IsWave(head) || !FindWaveData(file, data) || !data.Open())
    return -1;
  return static_cast<std::int64_t>(data.mOffset);
}

std::int64_t SdsFramesThere(DescriptorIO& file)
{
  unsigned char head[kSdsHeader];
  const sf_count_t length = DescriptorIO::Operations()->get_filelen(&file);
  if (length <= 0 || length == SF_COUNT_MAX || !ReadAt(file, 0, head, sizeof(head)) || !IsSds(head))
    return -1;
  const std::uint64_t bytesPerSample = (head[6] + 6u) / 7u;
  if (bytesPerSample < 2 || bytesPerSample > 4 || static_cast<std::uint64_t>(length) < kSdsHeader)
    return -1;
  const std::uint64_t packets = (static_cast<std::uint64_t>(length) - kSdsHeader) / kSdsPacket;
  const std::uint64_t rest = (static_cast<std::uint64_t>(length) - kSdsHeader) % kSdsPacket;
  const std::uint64_t bytes = packets * kSdsPacketSamples + std::min(kSdsPacketSamples, rest > 5 ? rest - 5 : 0);
  return static_cast<std::int64_t>(bytes / bytesPerSample);
}

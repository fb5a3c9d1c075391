#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

namespace iplug
{

// A growable byte buffer for saved state. Doubles are stored as little-endian IEEE-754 binary64,
// whatever the machine's byte order.
class IByteChunk
{
public:
  void PutDouble(double value)
  {
    const auto bits = std::bit_cast<uint64_t>(value);
    for (int i = 0; i < 8; ++i)
      mBytes.push_back(static_cast<uint8_t>(bits >> (8 * i)));
  }

  // Reads the double at startPos; returns the position after it, or -1 when fewer than 8 bytes remain.
  int GetDouble(double& value, int startPos) const
  {
    if (startPos < 0 || static_cast<size_t>(startPos) + 8 > mBytes.size())
      return -1;
    uint64_t bits = 0;
    for (int i = 0; i < 8; ++i)
      bits |= static_cast<uint64_t>(mBytes[static_cast<size_t>(startPos + i)]) << (8 * i);
    value = std::bit_cast<double>(bits);
    return startPos + 8;
  }

  void PutBytes(const void* data, size_t size)
  {
    const auto* bytes = static_cast<const uint8_t*>(data);
    mBytes.insert(mBytes.end(), bytes, bytes + size);
  }

  int Size() const { return static_cast<int>(mBytes.size()); }
  const uint8_t* GetData() const { return mBytes.data(); }
  void Clear() { mBytes.clear(); }

private:
  std::vector<uint8_t> mBytes;
};

} // namespace iplug

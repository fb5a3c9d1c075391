#pragma once

#include "aax/AAX_SPlugInChunk.h"

#include <cstddef>
#include <memory>

// Owns a zeroed chunk record with room for dataSize data bytes and mSize set to it (a negative size
// is taken as 0). For hosts and tests; a plug-in only fills records it is given.
class AAX_CPlugInChunkBuffer
{
public:
  explicit AAX_CPlugInChunkBuffer(std::int32_t dataSize);

  AAX_SPlugInChunk* Chunk() { return mChunk; }
  const AAX_SPlugInChunk* Chunk() const { return mChunk; }
  // Bytes of data the record has room for.
  std::size_t Capacity() const { return mCapacity; }

private:
  std::size_t mCapacity;
  std::unique_ptr<unsigned char[]> mStorage;
  AAX_SPlugInChunk* mChunk;
};

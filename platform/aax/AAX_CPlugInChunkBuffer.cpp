/*
 * Allocates a zero-filled byte block and builds the chunk record at its start with placement new.
 */
#include "aax/AAX_CPlugInChunkBuffer.h"

#include <algorithm>
#include <new>

// The block is never smaller than the record itself; a data size of 0 still gets
// sizeof(AAX_SPlugInChunk) bytes.
AAX_CPlugInChunkBuffer::AAX_CPlugInChunkBuffer(std::int32_t dataSize)
    : mCapacity(static_cast<std::size_t>(std::max(dataSize, 0))),
      mStorage(
          new unsigned char[std::max(sizeof(AAX_SPlugInChunk), kAAX_PlugInChunkHeaderSize + mCapacity)]()),
      mChunk(new (mStorage.get()) AAX_SPlugInChunk())
{
  mChunk->mSize = static_cast<std::int32_t>(mCapacity);
}

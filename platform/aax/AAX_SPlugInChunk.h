#pragma once

#include "aax/AAX.h"

#include <cstddef>

// A saved-state chunk as exchanged between host and plug-in: a 56-byte header followed by mSize
// bytes of data. The host allocates the record with room for its data (AAX_CPlugInChunkBuffer);
// mData is its first byte. On saving the plug-in writes mSize and the data and leaves the other
// header fields as the host supplied them.
struct AAX_SPlugInChunk
{
  std::int32_t mSize;          // bytes of data from mData
  std::int32_t mVersion;       // host's bookkeeping
  AAX_CTypeID mManufacturerID; // host's bookkeeping
  AAX_CTypeID mProductID;      // host's bookkeeping
  AAX_CTypeID mPlugInID;       // host's bookkeeping
  AAX_CTypeID mChunkID;        // which of the plug-in's chunks this is
  unsigned char mName[32];     // host's bookkeeping
  unsigned char mData[1];      // the first of mSize data bytes
};

inline constexpr std::size_t kAAX_PlugInChunkHeaderSize = 56;

static_assert(offsetof(AAX_SPlugInChunk, mSize) == 0);
static_assert(offsetof(AAX_SPlugInChunk, mVersion) == 4);
static_assert(offsetof(AAX_SPlugInChunk, mManufacturerID) == 8);
static_assert(offsetof(AAX_SPlugInChunk, mProductID) == 12);
static_assert(offsetof(AAX_SPlugInChunk, mPlugInID) == 16);
static_assert(offsetof(AAX_SPlugInChunk, mChunkID) == 20);
static_assert(offsetof(AAX_SPlugInChunk, mName) == 24);
static_assert(offsetof(AAX_SPlugInChunk, mData) == kAAX_PlugInChunkHeaderSize);

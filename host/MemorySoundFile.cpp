/*
 * Implements libsndfile's virtual I/O callbacks over a growable byte vector with one shared
 * position. Write extends the vector as needed. Read copies out whatever lies between the position
 * and the end. Seek moves the position within a fixed ceiling. Length and Tell report the vector's
 * size and the position.
 */
#include "host/MemorySoundFile.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

SF_VIRTUAL_IO* MemorySoundFile::Operations()
{
  static SF_VIRTUAL_IO operations = {&Length, &Seek, &Read, &Write, &Tell};
  return &operations;
}

sf_count_t MemorySoundFile::Length(void* user) { return static_cast<MemorySoundFile*>(user)->Size(); }

sf_count_t MemorySoundFile::Tell(void* user) { return static_cast<MemorySoundFile*>(user)->mPosition; }

sf_count_t MemorySoundFile::Seek(sf_count_t offset, int whence, void* user)
{
  auto& file = *static_cast<MemorySoundFile*>(user);
  // SEEK_SET, like any other whence value, counts from 0.
  const sf_count_t base = whence == SEEK_CUR ? file.mPosition : whence == SEEK_END ? file.Size() : 0;
  // Refused as lseek refuses it: before the start, or past what a trial file could reach.
  constexpr sf_count_t kMaxPosition = sf_count_t{1} << 30;
  if (base + offset < 0 || base + offset > kMaxPosition)
    return -1;
  file.mPosition = base + offset;
  return file.mPosition;
}

sf_count_t MemorySoundFile::Read(void* data, sf_count_t bytes, void* user)
{
  auto& file = *static_cast<MemorySoundFile*>(user);
  // Clamped to what remains. At position 10 in 8 bytes, or for a negative request, nothing is
  // copied and 0 is returned.
  const sf_count_t count =
      std::clamp<sf_count_t>(file.Size() - file.mPosition, 0, std::max<sf_count_t>(bytes, 0));
  if (count > 0)
    std::memcpy(data, file.mBytes.data() + file.mPosition, static_cast<std::size_t>(count));
  file.mPosition += count;
  return count;
}

sf_count_t MemorySoundFile::Write(const void* data, sf_count_t bytes, void* user)
{
  auto& file = *static_cast<MemorySoundFile*>(user);
  if (bytes <= 0)
    return 0;
  const sf_count_t end = file.mPosition + bytes;
  // A write past the end grows the vector, and any gap left by an earlier seek beyond the end is
  // filled with zeros.
  if (end > file.Size())
    file.mBytes.resize(static_cast<std::size_t>(end));
  std::memcpy(file.mBytes.data() + file.mPosition, data, static_cast<std::size_t>(bytes));
  file.mPosition = end;
  return bytes;
}

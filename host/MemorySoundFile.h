#pragma once

#include <sndfile.h>

#include <vector>

// A sound file held in memory, through libsndfile's virtual I/O: trial files written before a run
// go here rather than into a file, so that no file-size limit, full disk or missing memfd stands in
// their way. Writing and reading take turns on the same bytes (Rewind between them). [the thread
// that uses it]
class MemorySoundFile
{
public:
  // The operations, to pass to sf_open_virtual with this object as their user data.
  static SF_VIRTUAL_IO* Operations();

  // Back to the first byte, to read what was written.
  void Rewind() { mPosition = 0; }
  sf_count_t Size() const { return static_cast<sf_count_t>(mBytes.size()); }

private:
  static sf_count_t Length(void* user);
  static sf_count_t Seek(sf_count_t offset, int whence, void* user);
  static sf_count_t Read(void* data, sf_count_t bytes, void* user);
  static sf_count_t Write(const void* data, sf_count_t bytes, void* user);
  static sf_count_t Tell(void* user);

  std::vector<unsigned char> mBytes;
  sf_count_t mPosition = 0;
};

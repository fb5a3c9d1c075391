#pragma once

#include <cstdio>

// For its lifetime, what the libraries write to the C library's stderr stream is discarded: libmpg123
// prints notices there itself (a Xing header whose stream size is off from the file's, as in an MP3
// cut short), which libsndfile gives no way to turn off, while its errors reach the program as
// libsndfile's. The descriptor is left alone: the program's own lines and a crash report are not
// touched, and a signal meanwhile changes nothing. Nothing is muted when the discarding stream
// cannot be made. [host main thread, while no other thread writes to stderr]
class LibraryNoticeMute
{
public:
  LibraryNoticeMute();
  ~LibraryNoticeMute();
  LibraryNoticeMute(const LibraryNoticeMute&) = delete;
  LibraryNoticeMute& operator=(const LibraryNoticeMute&) = delete;

private:
  std::FILE* mSaved = nullptr;
  std::FILE* mDiscard = nullptr;
};

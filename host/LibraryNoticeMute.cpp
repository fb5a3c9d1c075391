/*
 * Points the stderr stream at a cookie stream that swallows every write, and restores the saved
 * stream on destruction.
 */
#include "host/LibraryNoticeMute.h"

#include <stdio.h>
#include <sys/types.h>

namespace
{
ssize_t Discard(void*, const char*, size_t size) { return static_cast<ssize_t>(size); }
} // namespace

LibraryNoticeMute::LibraryNoticeMute()
{
  cookie_io_functions_t functions = {};
  functions.write = &Discard;
  mDiscard = fopencookie(nullptr, "w", functions);
  if (!mDiscard)
    return;
  // Flushed first so pending output still reaches the real stream.
  std::fflush(stderr);
  mSaved = stderr;
  stderr = mDiscard;
}

LibraryNoticeMute::~LibraryNoticeMute()
{
  if (!mDiscard)
    return;
  stderr = mSaved;
  std::fclose(mDiscard);
}

#pragma once

#include <sndfile.h>

// libsndfile's file operations (its virtual I/O) over a descriptor the caller owns, with every failed
// read, write, seek or size query remembered: libsndfile does not report all of them, the last
// writes of a file among them (the header and the end of the stream, written while it closes). The
// position is this object's own: the descriptor is moved to it only when the two differ, so that the
// file is read and written as libsndfile's own I/O would, and several objects may take turns on one
// descriptor. [the thread that uses the sound file]
class DescriptorIO
{
public:
  explicit DescriptorIO(int descriptor) : mDescriptor(descriptor) {}

  DescriptorIO(const DescriptorIO&) = delete;
  DescriptorIO& operator=(const DescriptorIO&) = delete;

  // The operations, to pass to sf_open_virtual with this object as their user data.
  static SF_VIRTUAL_IO* Operations();

  // The first failure's errno, or 0 when every operation succeeded.
  int Failure() const { return mFailure; }
  // One past the last byte written: the size the file has when every write reached it.
  sf_count_t End() const { return mEnd; }

private:
  static sf_count_t Length(void* user);
  static sf_count_t Seek(sf_count_t offset, int whence, void* user);
  static sf_count_t Read(void* data, sf_count_t bytes, void* user);
  static sf_count_t Write(const void* data, sf_count_t bytes, void* user);
  static sf_count_t Tell(void* user);

  sf_count_t Fail(int code);
  // Moves the descriptor to the position; false (the failure kept) when it cannot.
  bool Place();

  int mDescriptor;
  sf_count_t mPosition = 0;
  sf_count_t mOffset = -1; // the descriptor's offset as this object left it; -1: not known
  sf_count_t mEnd = 0;
  int mFailure = 0;
};

#pragma once

#include <sndfile.h>

#include <vector>

// libsndfile's file operations (its virtual I/O) over a descriptor the caller owns, with every failed
// read, write, seek or size query remembered: libsndfile does not report all of them (a failed read
// inside a header passes for a short one, the last writes of a file happen while it closes), so the
// caller checks Failure() after each call into libsndfile. The position is this object's own: the
// descriptor is moved to it only when the two differ, so that a file is read and written as
// libsndfile's own I/O would, and several objects may take turns on one descriptor.
//
// A stream (a pipe, a FIFO, a socket, a terminal) is read once, front to back, each read after a wait
// that a caught signal ends (the descriptor may be non-blocking: a FIFO opened before its writer).
// libsndfile takes virtual I/O for a file it may seek in, so a stream keeps what it has read while
// its header is parsed (KeepWhatIsRead): libsndfile may then go back to the audio after looking
// beyond it. Its length is unknown (SF_COUNT_MAX, as libsndfile gives a pipe). [the thread that uses
// the sound file]
class DescriptorIO
{
public:
  explicit DescriptorIO(int descriptor);

  DescriptorIO(const DescriptorIO&) = delete;
  DescriptorIO& operator=(const DescriptorIO&) = delete;

  // The operations, to pass to sf_open_virtual with this object as their user data.
  static SF_VIRTUAL_IO* Operations();

  // The first failure's errno, or 0 when every operation succeeded. A wait a signal ended is EINTR.
  int Failure() const { return mFailure; }
  // One past the last byte written: the size the file has when every write reached it.
  sf_count_t End() const { return mEnd; }
  bool IsStream() const { return mStream; }
  // A file, or a stream that TakeWhole read to its end.
  bool HasLength() const { return !mStream || mLength >= 0; }
  // The position, counted from the start (StartAt).
  sf_count_t Position() const { return mPosition - mStart; }

  // Reads up to bytes at the position and moves past them; fewer at the end of the file or after a
  // failure (kept).
  sf_count_t ReadNext(void* data, sf_count_t bytes);
  // Reads up to bytes at an offset without moving the position, as pread; of a stream, only what it
  // keeps (KeepWhatIsRead).
  sf_count_t ReadAt(sf_count_t offset, void* data, sf_count_t bytes);

  // While on, everything read from a stream is kept, so that a later seek may go back to it; a read
  // after a forward seek that would keep more than kMaxKeptBytes instead ends there, as at the end of
  // the file, and takes nothing (libsndfile looking beyond the audio of a stream it takes for a
  // file). Once off, the bytes a forward seek passes over are read and discarded, and a seek back
  // before the kept bytes fails.
  void KeepWhatIsRead(bool keep) { mKeeping = keep; }
  // Positions count from this one on, and the file ends where it did: libsndfile then reads what
  // follows as a file of its own (the raw audio after a header).
  void StartAt(sf_count_t position);
  // Reads a stream on to its end, or until it has given most bytes, and keeps all of it: its length
  // is then what it gave, and nothing after that is read; unless it goes on past most bytes and
  // whole is asked, when it is read on as before. For the types libsndfile parses up to the length
  // of the file, which a stream does not have.
  void TakeWhole(sf_count_t most, bool whole);

  static constexpr sf_count_t kMaxKeptBytes = sf_count_t{16} << 20;

private:
  static sf_count_t Length(void* user);
  static sf_count_t Seek(sf_count_t offset, int whence, void* user);
  static sf_count_t Read(void* data, sf_count_t bytes, void* user);
  static sf_count_t Write(const void* data, sf_count_t bytes, void* user);
  static sf_count_t Tell(void* user);

  sf_count_t Fail(int code);
  // Moves the descriptor to the position; false (the failure kept) when it cannot.
  bool Place();
  sf_count_t ReadFile(char* data, sf_count_t bytes);
  sf_count_t ReadStream(char* data, sf_count_t bytes);
  // Takes up to bytes from the stream, waiting for the first; 0 at its end, -1 on a failure (kept).
  sf_count_t Take(char* data, sf_count_t bytes);
  // Takes bytes from the stream into data (null: discarded, unless kept) until it holds count or ends;
  // the bytes taken.
  sf_count_t TakeAll(char* data, sf_count_t count);

  int mDescriptor;
  bool mStream = false;
  sf_count_t mPosition = 0; // absolute: a stream's counts from where the descriptor stood at first
  sf_count_t mOffset = -1;  // the descriptor's offset as this object left it; -1: not known
  sf_count_t mStart = 0;
  sf_count_t mEnd = 0;
  int mFailure = 0;
  // A stream's bytes taken so far; mKept holds those from mKeptFrom up to mTaken (none once the
  // header is read and the position has passed them).
  sf_count_t mTaken = 0;
  sf_count_t mKeptFrom = 0;
  std::vector<char> mKept;
  bool mKeeping = false;
  // A stream's length once TakeWhole has read it all (absolute); -1 while unknown.
  sf_count_t mLength = -1;
};

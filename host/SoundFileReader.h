#pragma once

#include "host/SampleFormat.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct sf_private_tag;
class DescriptorIO;

// Reads a sound file (libsndfile) block by block into per-channel float buffers. The file is read
// through the program's own I/O (DescriptorIO), whose record is checked after every call into
// libsndfile: a read or seek that failed anywhere, inside the header too, is an error, never audio
// libsndfile made of what it got. A stream (a pipe, a FIFO) is waited for where a signal ends the
// wait; the run then ends with InterruptGuard::Describe() for its error.
class SoundFileReader
{
public:
  SoundFileReader() = default;
  ~SoundFileReader();

  SoundFileReader(const SoundFileReader&) = delete;
  SoundFileReader& operator=(const SoundFileReader&) = delete;

  // Opens the file (a regular file, or a stream such as a pipe or a FIFO, which may have no writer
  // yet); on failure the error names the file and the reason.
  bool Open(const std::string& path, std::string& error);

  int Channels() const { return mChannels; }
  int SampleRate() const { return mSampleRate; }
  // Frames the file holds (a file cut short is refused by Open, or by Read at its end); -1 when a
  // stream (a pipe) leaves its length open, to be found by reading it to its end.
  std::int64_t Frames() const { return mLengthKnown ? mFrames : -1; }
  // The libsndfile format code (container and sample format).
  int Format() const { return mFormat; }
  const SampleFormat& Samples() const { return mSamples; }

  // Reads up to nFrames frames into channels[0 .. Channels()-1]; answers the frames read, 0 at the
  // end of the file, -1 when the file cannot be read further or ends before the frames it
  // announced (error names the reason).
  int Read(float* const* channels, int nFrames, std::string& error);

private:
  // Reads the file's audio as raw samples of its format: frames of them from byte start (frames -1:
  // all that follows in a stream). For WAVE and RF64 audio whose length was left open.
  bool ReadToTheEnd(std::int64_t start, std::int64_t frames, std::string& error);
  // False, with error naming the rate, when the header gives a rate libsndfile did not read as it is
  // (read: its reading; the file may have been refused for it) or the plug-in does not take.
  bool CheckRate(int read, std::string& error) const;
  // True when the I/O failed (error then says so, or names the signal that ended a wait).
  bool Failed(std::string& error) const;
  // One line for a file that holds fewer frames than it announces.
  std::string CutShort(std::int64_t announced, std::int64_t present) const;

  std::string mPath;
  int mDescriptor = -1;
  std::unique_ptr<DescriptorIO> mIO;
  sf_private_tag* mFile = nullptr;
  int mChannels = 0;
  int mSampleRate = 0;
  std::int64_t mFrames = 0;
  bool mLengthKnown = true;
  // Reads end at mFrames: libsndfile would read on, into what follows the audio.
  bool mStopAtFrames = false;
  std::int64_t mPosition = 0; // frames read so far
  int mFormat = 0;
  SampleFormat mSamples{0};
  std::vector<std::int32_t> mIntFrames;
  std::vector<float> mFloatFrames;
};

#pragma once

#include "host/DescriptorIO.h"
#include "host/PendingFile.h"
#include "host/SampleFormat.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct sf_private_tag;

// Writes a sound file (libsndfile) block by block from per-channel float buffers. The file is
// written under a temporary name; Finish checks it whole (every write and seek that reached it, its
// size, and its header read back: frames, channels and rate) before it may be put in place.
class SoundFileWriter
{
public:
  SoundFileWriter() = default;
  ~SoundFileWriter();

  SoundFileWriter(const SoundFileWriter&) = delete;
  SoundFileWriter& operator=(const SoundFileWriter&) = delete;

  // Whether a file of the format (a libsndfile code: container and sample format) can hold audio of
  // the rate and channels; if not, error names the file (path) and what does not fit.
  static bool CheckFormat(const std::string& path, int sampleRate, int channels, int format,
                          std::string& error);
  // Whether a file of the format can hold frames of audio, its sizes being of 32 bits in most
  // containers. A WAV file too large for them becomes RF64, WAV's 64-bit form (format changes); for
  // other such containers error names the types that can hold the audio. A length not known before
  // it is written (negative), or audio of a compressed format, is checked as the file grows: Write
  // fails where the file would pass what its container holds.
  static bool FitLength(const std::string& path, int sampleRate, int channels, std::int64_t frames,
                        int& format, std::string& error);

  // Starts writing the prepared file, which the writer keeps. Integer samples are rounded to the
  // nearest step of the format.
  bool Open(std::unique_ptr<PendingFile> file, int sampleRate, int channels, int format, std::string& error);

  bool Write(const float* const* channels, int nFrames, std::string& error);
  // Closes the sound file, checks it whole and flushes it to the disk; the file is then ready to be
  // put in place (PendingFile::PutInPlace with File()).
  bool Finish(std::string& error);
  // Finish, and the file put in place alone.
  bool Commit(std::string& error);
  PendingFile* File() { return mPending.get(); }

  // After Finish: the largest magnitude in the file, not counting values that are not finite. For
  // formats that store every sample exactly (integer PCM, float) it is taken as the samples are
  // stored; for the others (companded, ADPCM, lossy) it is read back from the finished file.
  double Peak() const { return mPeak; }
  // Samples given to Write that were not finite (NaN or infinite). Float formats store them as they
  // are; integer formats store NaN as 0 and infinities as full scale.
  std::int64_t NonFinite() const { return mNonFinite; }
  // Whether the format stores samples exactly as given (within its steps).
  bool StoresExactly() const;

private:
  void Close();
  // Reads the finished file back through the descriptor: its header must give the frames, channels
  // and rate written; for formats that do not store samples exactly, its peak is measured.
  bool Verify(std::string& error);

  std::unique_ptr<PendingFile> mPending;
  std::unique_ptr<DescriptorIO> mIO;
  sf_private_tag* mFile = nullptr;
  int mFormat = 0;
  int mSampleRate = 0;
  int mChannels = 0;
  SampleFormat mSamples{0};
  bool mLimited = false; // the container's sizes are of 32 bits
  std::int64_t mFrames = 0;
  std::vector<std::int32_t> mIntFrames;
  std::vector<float> mFloatFrames;
  double mPeak = 0.0;
  std::int64_t mNonFinite = 0;
};

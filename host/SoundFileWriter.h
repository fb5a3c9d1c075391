#pragma once

#include "host/PendingFile.h"
#include "host/SampleFormat.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct sf_private_tag;

// Writes a sound file (libsndfile) block by block from per-channel float buffers. The file is
// written under a temporary name and appears under its own name only on Commit, complete.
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

  // Starts writing the prepared file, which the writer keeps. Integer samples are rounded to the
  // nearest step of the format.
  bool Open(std::unique_ptr<PendingFile> file, int sampleRate, int channels, int format, std::string& error);

  bool Write(const float* const* channels, int nFrames, std::string& error);
  // Closes the file and puts it in place.
  bool Commit(std::string& error);

  // Largest magnitude written so far, as stored in the file (after rounding).
  double Peak() const { return mPeak; }

private:
  void Close();

  std::unique_ptr<PendingFile> mPending;
  sf_private_tag* mFile = nullptr;
  int mChannels = 0;
  SampleFormat mSamples{0};
  std::vector<std::int32_t> mIntFrames;
  std::vector<float> mFloatFrames;
  double mPeak = 0.0;
};

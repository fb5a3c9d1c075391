#pragma once

#include <sndfile.h>

#include <cstdint>
#include <string>
#include <vector>

// A sound file's contents for the tests, read and written with libsndfile directly (independently
// of the host program's own file code). Samples are kept as written: integers for PCM (left-aligned
// 32-bit), floats otherwise, so that comparisons can be exact.
struct Sound
{
  int mRate = 0;
  int mChannels = 0;
  int mFormat = 0; // libsndfile format code
  std::vector<std::vector<std::int32_t>> mInts;  // PCM: per channel
  std::vector<std::vector<float>> mFloats;       // float files: per channel
  std::int64_t Frames() const;
  // Sample f of channel c in [-1, 1), whatever the format.
  double At(int c, std::int64_t f) const;
  double Peak() const;
};

// A deterministic test signal: loud enough to be limited (peaks near full scale) or quiet noise.
enum class ESignal
{
  kLoud,
  kQuietNoise
};

// Writes a sound file of the signal; subtype is a libsndfile subtype (SF_FORMAT_PCM_16, ...), container
// a libsndfile major format.
void WriteSignal(const std::string& path, ESignal signal, int rate, int channels, int subtype,
                 std::int64_t frames, int container = SF_FORMAT_WAV);

bool ReadSound(const std::string& path, Sound& sound);
// The same for a headerless file, told its format (container and subtype), rate and channels.
bool ReadRawSound(const std::string& path, int format, int rate, int channels, Sound& sound);

// A stereo float WAVE file at 44.1 kHz of frames of silence, sparse (it takes no room on the disk):
// RF64 with its ds64 chunk, or RIFF whose sizes are left open (all ones), as a streaming writer
// leaves them. Its first frame holds (0.5, -0.25). False when it cannot be made.
bool WriteSparseWave(const std::string& path, std::int64_t frames, bool rf64);

#pragma once

#include <cstdint>
#include <string>

// How a sound file stores its samples, and the exact conversions between those samples and the
// 32-bit floats the plug-in renders. Integer PCM of up to 24 bits converts to float and back without
// loss: a file that passes through unchanged is written back bit for bit.
class SampleFormat
{
public:
  // From a libsndfile format code (its subtype decides).
  explicit SampleFormat(int sndfileFormat);

  // The names the command line offers (--format).
  static constexpr const char* kChoices[] = {"pcm16", "pcm24", "float"};
  // The libsndfile subtype of a name given on the command line ("pcm16", "pcm24", "float"); 0 for an
  // unknown name.
  static int SubtypeFromName(const std::string& name);

  // Short name for the summary: "pcm16", "pcm24", "float", ...
  std::string Name() const;

  // Integer PCM is read and written as left-aligned 32-bit integers; everything else as floats.
  bool IsInteger() const { return mBits > 0; }
  int Bits() const { return mBits; }
  // Bytes one sample takes in a file that stores every sample alike (PCM, float, mu-law, A-law);
  // 0 for compressed formats.
  int Bytes() const;

  // A left-aligned 32-bit sample as a float in [-1, 1).
  static float FromInteger(std::int32_t value) { return static_cast<float>(value) * (1.0f / 2147483648.0f); }
  // A float rounded to the nearest step of this format (clipped to its range) as a left-aligned
  // 32-bit sample; not-a-number gives 0. Integer formats only.
  std::int32_t ToInteger(float value) const;

private:
  int mSubtype = 0;
  int mBits = 0; // 8, 16, 24 or 32 for integer PCM, else 0
};

/*
 * Makes triangular noise from a hashed counter and adds it to each channel, also requantising
 * quiet samples, with error feedback when shaping is on. NoiseValue is the only place the counter
 * advances, so each dither() and each DitherChannel call draws one value. Each channel keeps its
 * own two error memories and its last quantised step.
 */
#include "signal/Dither.h"

#include <cmath>

namespace
{
constexpr float kNoiseScale = 1.0f / 65535.0f; // maps a 16-bit half of the hash onto [0, 1]
constexpr float kNoiseWidth = 0.9f;            // +-0.9 steps
constexpr float kShapingGain = 0.7f;           // error filter 1 - 1.4 z^-1 + 0.7 z^-2
constexpr float kRequantiseBelow = 0.01f;
} // namespace

uint32_t Dither::hash(uint32_t x)
{
  x ^= x >> 17;
  x *= 0xED5AD4BBu;
  x ^= x >> 11;
  x *= 0xAC4C1B51u;
  x ^= x >> 15;
  x *= 0x31848BABu;
  x ^= x >> 14;
  return x;
}

float Dither::NoiseValue(uint32_t scale)
{
  ++mNoiseCounter;
  const uint32_t h = hash(mNoiseCounter);
  // a and b are the hash's two 16-bit halves, each in [0, 1]; their difference is triangular on
  // [-1, 1].
  const float a = static_cast<float>(h & 0xFFFFu) * kNoiseScale;
  const float b = static_cast<float>(h >> 16) * kNoiseScale;
  const float r = (a - b) * kNoiseWidth;
  return r / static_cast<float>(scale);
}

float Dither::dither() { return NoiseValue(mScale.load(std::memory_order_relaxed)); }

void Dither::SetDither(bool shaped, bool bits24)
{
  mScale.store(bits24 ? kScale24 : kScale16, std::memory_order_relaxed);
  mShaped.store(shaped, std::memory_order_relaxed);
}

float Dither::DitherChannel(float x, float& err1, float& err2, int32_t& lastQ)
{
  const uint32_t scale = mScale.load(std::memory_order_relaxed);
  // Loud samples and NaN get noise only and leave the error memories untouched.
  if (!(std::fabs(x) < kRequantiseBelow)) // also the branch for NaN
    return NoiseValue(scale) + x;

  const float s = mShaped.load(std::memory_order_relaxed) ? kShapingGain : 0.0f;
  // 2*err1 - err2 times 0.7 gives the 1.4 and 0.7 feedback terms.
  const float v = ((err1 + err1) - err2) * s + x;
  const float n = NoiseValue(scale);
  const float w = n + v;
  // Adding scale keeps t positive, so truncation rounds to nearest; with scale 32768 and w = 0, t
  // is 32768.5 and q is 0.
  float t = static_cast<float>(scale - 1) * w;
  t = t + static_cast<float>(scale);
  t = t + 0.5f;
  const int32_t q = static_cast<int32_t>(t) - static_cast<int32_t>(scale);
  lastQ = q;
  err2 = err1;
  const float out = static_cast<float>(q) / static_cast<float>(scale);
  err1 = v - out;
  return out;
}

void Dither::Process(float inL, float inR, float& outL, float& outR)
{
  outL = DitherChannel(inL, mErr1L, mErr2L, mLastQL);
  outR = DitherChannel(inR, mErr1R, mErr2R, mLastQR);
}

#pragma once

#include <atomic>
#include <cstdint>

// TPDF dither of +-0.9 quantisation steps for a 16- or 24-bit target, flat or with second-order
// noise shaping. Samples below 0.01 in magnitude are also requantised to the target's step (with
// error feedback when shaped); louder samples only receive the noise. The noise is a hashed counter,
// so the sequence is fixed from construction on and never reset.
//
// Process runs on the audio thread. The scale and the shaping flag may be set from another thread
// while it runs; each is read whole, once per channel.
class Dither
{
public:
  Dither() = default;

  Dither(const Dither&) = delete;
  Dither& operator=(const Dither&) = delete;

  // A 32-bit integer hash (multiplications modulo 2^32); hash(0) = 0.
  static uint32_t hash(uint32_t x);

  // Advances the counter and returns one triangular noise value scaled to the current step.
  float dither();

  // Selects the 24-bit (8388608 steps) or the 16-bit (32768 steps) scale and the shaping; the counter
  // and the error memories carry on.
  void SetDither(bool shaped, bool bits24);

  // Dithers one stereo pair, left channel first; draws exactly two noise values. Inputs are taken by
  // value, so the outputs may be the very variables that supplied them.
  void Process(float inL, float inR, float& outL, float& outR);

  static constexpr uint32_t kScale16 = 0x8000;
  static constexpr uint32_t kScale24 = 0x800000;

private:
  float DitherChannel(float x, float& err1, float& err2, int32_t& lastQ);
  float NoiseValue(uint32_t scale);

protected: // the state, readable by views in tests
  uint32_t mNoiseCounter = 0;
  std::atomic<uint32_t> mScale{kScale16};
  float mErr1L = 0.0f;
  float mErr1R = 0.0f;
  float mErr2L = 0.0f;
  float mErr2R = 0.0f;
  int32_t mLastQL = 0;
  int32_t mLastQR = 0;
  std::atomic<bool> mShaped{false};
};

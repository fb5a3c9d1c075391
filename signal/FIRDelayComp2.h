#pragma once

#include <vector>

// Two-channel circular delay of a whole number of samples: a pair passed in at call t comes out at
// call t + mDelayLen. Used to keep the dry and the detector paths in time with the FFT filters.
class FIRDelayComp2
{
public:
  // A new line delays by kStartLength samples of silence, so that it is usable before its owner
  // sets it up.
  FIRDelayComp2() : mDelayL(kStartLength, 0.0f), mDelayR(kStartLength, 0.0f) {}

  FIRDelayComp2(const FIRDelayComp2&) = delete;
  FIRDelayComp2& operator=(const FIRDelayComp2&) = delete;

  // Sets the delay to n samples (n >= 1) and restarts the line from silence. Allocates only when n
  // exceeds the storage already held; when that fails (std::bad_alloc), the line keeps its length.
  void SetUpDelay(int n);

  // Silences the line and restarts it at position 0; keeps the length.
  void ClearAudioBuffers();

  // Outputs the pair stored n calls ago, then stores the new one. Inputs are taken by value, so the
  // caller may pass its input variables as the outputs.
  void Process2(float inL, float inR, float& outL, float& outR) noexcept
  {
    const int p = mDelayPos;
    outL = mDelayL[p];
    outR = mDelayR[p];
    mDelayL[p] = inL;
    mDelayR[p] = inR;
    mDelayPos = (p + 1 < mDelayLen) ? p + 1 : 0;
  }

  // n pairs, with the results of n calls of Process2. out may be the in arrays themselves, but must
  // not overlap them otherwise.
  void ProcessBlock2(const float* inL, const float* inR, float* outL, float* outR, int n) noexcept;

  // n pairs into the line, for an owner that does not need the pairs they replace: the line is left
  // as n calls of Process2 leave it.
  void StoreBlock2(const float* inL, const float* inR, int n) noexcept;

private:
  static constexpr int kStartLength = 10;

  std::vector<float> mDelayL;
  std::vector<float> mDelayR;
  int mDelayLen = kStartLength;
  int mDelayPos = 0;
};

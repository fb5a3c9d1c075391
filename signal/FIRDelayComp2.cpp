#include "signal/FIRDelayComp2.h"

#include <algorithm>

void FIRDelayComp2::SetUpDelay(int n)
{
  // Storage first: when growing fails, the line keeps its old length and stays usable.
  mDelayL.resize(static_cast<size_t>(n));
  mDelayR.resize(static_cast<size_t>(n));
  mDelayLen = n;
  mDelayPos = 0;
  ClearAudioBuffers();
}

void FIRDelayComp2::ClearAudioBuffers()
{
  std::fill_n(mDelayL.begin(), mDelayLen, 0.0f);
  std::fill_n(mDelayR.begin(), mDelayLen, 0.0f);
  mDelayPos = 0;
}

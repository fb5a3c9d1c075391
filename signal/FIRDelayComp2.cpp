#include "signal/FIRDelayComp2.h"

#include <algorithm>

void FIRDelayComp2::SetUpDelay(int n)
{
  mDelayLen = n;
  mDelayPos = 0;
  mDelayL.resize(static_cast<size_t>(n));
  mDelayR.resize(static_cast<size_t>(n));
  ClearAudioBuffers();
}

void FIRDelayComp2::ClearAudioBuffers()
{
  std::fill_n(mDelayL.begin(), mDelayLen, 0.0f);
  std::fill_n(mDelayR.begin(), mDelayLen, 0.0f);
  mDelayPos = 0;
}

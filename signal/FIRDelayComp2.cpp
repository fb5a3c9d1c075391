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

namespace
{
// One span of a channel within the line: what the slots held goes out, the inputs take their place.
void Exchange(float* slots, const float* in, float* out, int n)
{
  if (in == out)
    std::swap_ranges(slots, slots + n, out);
  else
  {
    std::copy_n(slots, n, out);
    std::copy_n(in, n, slots);
  }
}
} // namespace

void FIRDelayComp2::ProcessBlock2(const float* inL, const float* inR, float* outL, float* outR,
                                  int n) noexcept
{
  // Spans that end at the end of the storage or of the block: no slot is met twice within one.
  for (int done = 0; done < n;)
  {
    const int span = std::min(n - done, mDelayLen - mDelayPos);
    Exchange(mDelayL.data() + mDelayPos, inL + done, outL + done, span);
    Exchange(mDelayR.data() + mDelayPos, inR + done, outR + done, span);
    mDelayPos = mDelayPos + span < mDelayLen ? mDelayPos + span : 0;
    done += span;
  }
}

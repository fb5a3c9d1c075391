#include "signal/FIRDelayComp2.h"

#include <algorithm>
#include <utility>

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
// n calls on one channel of a line of len slots whose next slot is pos.
void RunChannel(float* line, int len, int pos, const float* in, float* out, int n)
{
  if (n >= len && in != out)
  {
    // The whole line comes out first, in order, then the block's own inputs, and its last len inputs
    // stay: whole runs instead of one span per pass round the line.
    std::copy_n(line + pos, len - pos, out);
    std::copy_n(line, pos, out + (len - pos));
    std::copy_n(in, n - len, out + len);
    const int next = (pos + n) % len;
    const float* last = in + (n - len);
    std::copy_n(last, len - next, line + next);
    std::copy_n(last + (len - next), next, line);
    return;
  }
  // Spans that end at the end of the line or of the block: no slot is met twice within one.
  for (int done = 0; done < n;)
  {
    const int span = std::min(n - done, len - pos);
    float* slots = line + pos;
    if (in == out)
      std::swap_ranges(slots, slots + span, out + done);
    else
    {
      std::copy_n(slots, span, out + done);
      std::copy_n(in + done, span, slots);
    }
    pos = pos + span < len ? pos + span : 0;
    done += span;
  }
}
} // namespace

void FIRDelayComp2::ProcessBlock2(const float* inL, const float* inR, float* outL, float* outR,
                                  int n) noexcept
{
  if (n <= 0)
    return;
  RunChannel(mDelayL.data(), mDelayLen, mDelayPos, inL, outL, n);
  RunChannel(mDelayR.data(), mDelayLen, mDelayPos, inR, outR, n);
  mDelayPos = static_cast<int>((static_cast<long long>(mDelayPos) + n) % mDelayLen);
}

void FIRDelayComp2::StoreBlock2(const float* inL, const float* inR, int n) noexcept
{
  // Only the last mDelayLen pairs stay: each goes to the slot n calls would have put it in.
  const int kept = std::min(n, mDelayLen);
  const int first = static_cast<int>((static_cast<long long>(mDelayPos) + n - kept) % mDelayLen);
  const int run = std::min(kept, mDelayLen - first);
  for (auto [in, line] : {std::pair{inL, mDelayL.data()}, std::pair{inR, mDelayR.data()}})
  {
    const float* last = in + (n - kept);
    std::copy_n(last, run, line + first);
    std::copy_n(last + run, kept - run, line);
  }
  if (n > 0)
    mDelayPos = static_cast<int>((static_cast<long long>(mDelayPos) + n) % mDelayLen);
}

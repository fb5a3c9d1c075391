/*
 * Uses the allocation counter to check two things. The signal blocks' per-sample calls, a
 * high-pass retune and the FFT allocate nothing. A set-up that fails at any one of its allocations
 * leaves its block running exactly as an untouched twin.
 */
#include "signal/Dither.h"
#include "signal/FFTFIRFilter.h"
#include "signal/FFTInterpolationFilter.h"
#include "signal/FIRDelayComp2.h"
#include "support/AllocationCounter.h"

#include "audiofft/AudioFFT.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <string>
#include <vector>

namespace
{

TEST(SignalAllocation, ProcessingAndRetuningAllocateNothing)
{
  FFTFIRFilter highPass;
  highPass.SetUpFilter(16384, 20.0f, 44100.0f);
  FFTInterpolationFilter interp;
  interp.SetUpFilter(256, 22050.0f, 352800.0f);
  FIRDelayComp2 delay;
  delay.SetUpDelay(2464);
  Dither dither;
  audiofft::AudioFFT fft;
  fft.init(1024);
  std::vector<float> data(1024, 0.25f), re(513), im(513);

  // Counting starts after every set-up, so only processing, the retune and the FFT calls are
  // counted.
  CountAllocations count;
  float l = 0.1f, r = -0.1f;
  // 40000 calls cross many block ends of every filter and wrap the delay line, so all their paths
  // are exercised.
  for (int i = 0; i < 40000; ++i)
  {
    highPass.Process2(l, r, l, r);
    highPass.Process1(l, l);
    interp.Process2(l, r, l, r);
    interp.Process1(l, l);
    delay.Process2(l, r, l, r);
    dither.Process(l, r, l, r);
    if (i == 20000)
      highPass.SetFilterFreq(100.0f);
  }
  fft.fft(data.data(), re.data(), im.data());
  fft.ifft(data.data(), re.data(), im.data());
  EXPECT_EQ(count.Count(), 0u);
}

// A set-up that fails at any one of its allocations changes nothing: the block keeps the sizes, the
// kernel and the signal it had, so that it runs on (a retune included) exactly as a twin that was
// never asked to change.
template <typename Block>
void ExpectFailedSetUpChangesNothing(const std::function<void(Block&)>& setUp,
                                     const std::function<void(Block&)>& changeSetUp,
                                     const std::function<void(Block&)>& retune)
{
  // n counts up from the first allocation. The loop ends at the first n that the changed set-up
  // never reaches.
  size_t n = 1;
  for (;; ++n)
  {
    SCOPED_TRACE("allocation " + std::to_string(n));
    Block block, twin;
    setUp(block);
    setUp(twin);
    float l = 0.3f, r = -0.2f, tl = l, tr = r;
    // 700 calls leave signal in flight in every block, so a lost buffer would show up.
    for (int i = 0; i < 700; ++i)
    {
      block.Process2(l, r, l, r);
      twin.Process2(tl, tr, tl, tr);
      l += 0.01f;
      tl += 0.01f;
    }
    bool failed = false;
    {
      FailNthAllocation fail(n);
      try
      {
        changeSetUp(block);
      }
      catch (const std::bad_alloc&)
      {
      }
      failed = fail.Failed();
    }
    // The set-up finished with fewer than n allocations, so every allocation point has been tried.
    if (!failed)
      break;
    retune(block);
    retune(twin);
    for (int i = 0; i < 3000; ++i)
    {
      const float in = static_cast<float>(i % 7) * 0.1f;
      float outL = 0.0f, outR = 0.0f, twinL = 0.0f, twinR = 0.0f;
      block.Process2(in, -in, outL, outR);
      twin.Process2(in, -in, twinL, twinR);
      ASSERT_EQ(outL, twinL) << "call " << i;
      ASSERT_EQ(outR, twinR) << "call " << i;
    }
  }
  // If n stays 1, the changed set-up made no allocation and nothing was tested.
  EXPECT_GT(n, 1u) << "the set-up allocates";
}

TEST(SignalAllocation, FailedSetUpChangesNothing)
{
  ExpectFailedSetUpChangesNothing<FFTFIRFilter>([](FFTFIRFilter& f) { f.SetUpFilter(1024, 20.0f, 44100.0f); },
                                                [](FFTFIRFilter& f)
                                                { f.SetUpFilter(16384, 20.0f, 44100.0f); },
                                                [](FFTFIRFilter& f) { f.SetFilterFreq(150.0f); });
  ExpectFailedSetUpChangesNothing<FFTInterpolationFilter>(
      [](FFTInterpolationFilter& f) { f.SetUpFilter(256, 22050.0f, 352800.0f); },
      [](FFTInterpolationFilter& f) { f.SetUpFilter(2048, 22050.0f, 352800.0f); },
      [](FFTInterpolationFilter& f) { f.SetFilterFreq(20000.0f); });
  ExpectFailedSetUpChangesNothing<FIRDelayComp2>([](FIRDelayComp2& d) { d.SetUpDelay(24); },
                                                 [](FIRDelayComp2& d) { d.SetUpDelay(59008); },
                                                 [](FIRDelayComp2&) {});
}

// The vector and its elements: two allocations, counted before anything is asserted.
TEST(SignalAllocation, CounterSeesAllocations)
{
  size_t allocations = 0;
  {
    CountAllocations count;
    // Escape keeps the pointer observable, so the compiler cannot elide the new/delete pair.
    auto* p = new std::vector<float>(16);
    Escape(p);
    delete p;
    // The count is read inside the scope, before any assertion machinery can allocate.
    allocations = count.Count();
  }
  EXPECT_EQ(allocations, 2u);
}

} // namespace

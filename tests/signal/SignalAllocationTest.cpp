#include "signal/Dither.h"
#include "signal/FFTFIRFilter.h"
#include "signal/FFTInterpolationFilter.h"
#include "signal/FIRDelayComp2.h"
#include "support/AllocationCounter.h"

#include "audiofft/AudioFFT.h"

#include <gtest/gtest.h>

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

  CountAllocations count;
  float l = 0.1f, r = -0.1f;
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

TEST(SignalAllocation, CounterSeesAllocations)
{
  CountAllocations count;
  auto* p = new std::vector<float>(16);
  delete p;
  EXPECT_GE(count.Count(), 2u);
}

} // namespace

/*
 * Pins the FFT high-pass FIR filter that runs one sample per call. Its latency is 3N/4. Its
 * impulse response is the N/2+1-tap kernel, starting after N/2 calls and peaking at call 3N/4. It
 * matches direct convolution, rejects DC, keeps its channels apart, and a retune takes effect only
 * after the block in flight. The Kaiser window and kernel are checked through FIRView, which reads
 * the protected mKernel and mWindow.
 */
#include "signal/FFTFIRFilter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>
#include <vector>

namespace
{

struct FIRView : FFTFIRFilter
{
  const std::vector<float>& Kernel() const { return mKernel; }
  const std::vector<float>& Window() const { return mWindow; }
};

std::vector<float> ImpulseResponse(FFTFIRFilter& filter, int calls)
{
  // Out-of-range access is avoided because out has exactly calls elements and i stays below calls.
  std::vector<float> out(calls);
  for (int i = 0; i < calls; ++i)
  {
    float r = 0.0f;
    filter.Process2(i == 0 ? 1.0f : 0.0f, 0.0f, out[i], r);
  }
  return out;
}

TEST(FFTFIRFilter, LatencyIsThreeQuartersOfTheSize)
{
  FFTFIRFilter filter;
  // A default-constructed filter reports 768, which is 3/4 of 1024.
  EXPECT_EQ(filter.GetLatency(), 768);
  const struct { int size; float rate; int latency; } cases[] = {
      {16384, 44100.0f, 12288}, {32768, 96000.0f, 24576}, {65536, 192000.0f, 49152}};
  for (const auto& c : cases)
  {
    filter.SetUpFilter(c.size, 20.0f, c.rate);
    EXPECT_EQ(filter.GetLatency(), c.latency);
  }
}

TEST(FFTFIRFilter, ImpulseResponseIsTheKernelFromCallB)
{
  const struct { int size; float freq; float rate; } cases[] = {
      {1024, 500.0f, 44100.0f}, {16384, 20.0f, 44100.0f}, {16384, 150.0f, 48000.0f}};
  for (const auto& c : cases)
  {
    FIRView filter;
    filter.SetUpFilter(c.size, c.freq, c.rate);
    // For N = 1024, b = 512: the 513 taps come out at calls 512 to 1024, and the centre tap at
    // call 768.
    const int n = c.size, b = n / 2;
    const auto out = ImpulseResponse(filter, 2 * n);
    const auto& kernel = filter.Kernel();
    for (int i = 0; i < b; ++i)
      ASSERT_EQ(out[i], 0.0f) << "call " << i;
    for (int j = 0; j <= n / 2; ++j)
      ASSERT_NEAR(out[b + j], kernel[j], 2e-6f) << "tap " << j;
    for (int i = b + n / 2 + 1; i < 2 * n; ++i)
      ASSERT_NEAR(out[i], 0.0f, 2e-6f) << "call " << i;

    // Linear phase: symmetric taps, the largest one at the centre, coming out at call 3N/4.
    for (int j = 0; j <= n / 2; ++j)
      ASSERT_NEAR(kernel[j], kernel[n / 2 - j], 1e-6f) << "tap " << j;
    const auto peak = std::max_element(out.begin(), out.end()) - out.begin();
    EXPECT_EQ(peak, 3 * n / 4);
  }
}

TEST(FFTFIRFilter, MatchesDirectConvolutionOverManyBlocks)
{
  FIRView filter;
  filter.SetUpFilter(256, 2000.0f, 44100.0f);
  const auto& h = filter.Kernel();
  std::mt19937 rng(1);
  std::uniform_real_distribution<float> dist(-1.0f, 1.0f);
  std::vector<float> x(256 * 6);
  for (auto& v : x)
    v = dist(rng);
  for (int t = 0; t < static_cast<int>(x.size()); ++t)
  {
    float y = 0.0f, unused = 0.0f;
    filter.Process2(x[t], 0.0f, y, unused);
    double expected = 0.0;
    // 129 taps, each delayed by a further 128 calls: y[t] = Σ h[j]·x[t−128−j]. Terms before the
    // first input are skipped.
    for (int j = 0; j <= 128; ++j)
      if (t - 128 - j >= 0)
        expected += static_cast<double>(h[j]) * x[t - 128 - j];
    ASSERT_NEAR(y, expected, 1e-5) << "call " << t;
  }
}

TEST(FFTFIRFilter, RejectsDC)
{
  FFTFIRFilter filter;
  filter.SetUpFilter(16384, 20.0f, 44100.0f);
  for (int i = 0; i < 3 * 16384; ++i)
  {
    float l = 0.0f, r = 0.0f;
    filter.Process2(0.5f, -0.5f, l, r);
    // The first N calls hold the start-up transient; only after that must the output sit at zero.
    if (i >= 16384)
    {
      ASSERT_NEAR(l, 0.0f, 1e-5f) << "call " << i;
      ASSERT_NEAR(r, 0.0f, 1e-5f) << "call " << i;
    }
  }
}

TEST(FFTFIRFilter, ChannelsAreIndependentAndMonoUsesTheLeftChannel)
{
  FFTFIRFilter stereo, mono;
  stereo.SetUpFilter(1024, 100.0f, 44100.0f);
  mono.SetUpFilter(1024, 100.0f, 44100.0f);
  std::mt19937 rng(2);
  std::uniform_real_distribution<float> dist(-1.0f, 1.0f);
  for (int i = 0; i < 4096; ++i)
  {
    const float x = dist(rng);
    float l = 0.0f, r = 0.0f, m = 0.0f;
    stereo.Process2(x, 0.0f, l, r);
    mono.Process1(x, m);
    // A silent right input must come out as exactly zero, with no leakage from the left.
    ASSERT_EQ(r, 0.0f) << "call " << i;
    ASSERT_EQ(m, l) << "call " << i;
  }
}

TEST(FFTFIRFilter, SetFilterFreqMidBlockKeepsTheBlockInFlight)
{
  FFTFIRFilter plain, retuned;
  plain.SetUpFilter(1024, 20.0f, 44100.0f);
  retuned.SetUpFilter(1024, 20.0f, 44100.0f);
  std::mt19937 rng(3);
  std::uniform_real_distribution<float> dist(-1.0f, 1.0f);
  // b is the block length N/2. The retune comes 100 calls into the block that starts at 2b, so
  // outputs must match up to 3b and may differ after.
  const int b = 512;
  bool differed = false;
  for (int i = 0; i < 4 * b; ++i)
  {
    if (i == 2 * b + 100)
      retuned.SetFilterFreq(150.0f);
    const float x = dist(rng);
    float a = 0.0f, c = 0.0f, u = 0.0f;
    plain.Process2(x, x, a, u);
    retuned.Process2(x, x, c, u);
    if (i < 3 * b)
      ASSERT_EQ(a, c) << "call " << i; // up to the end of the block in which the call came
    else
      differed = differed || a != c;
  }
  EXPECT_TRUE(differed);
}

TEST(FFTFIRFilter, KaiserWindowOfTheTruncatedSeries)
{
  // I0(10.472) is about 4408; the ten-term series gives about 4385.
  EXPECT_NEAR(FFTFIRFilter::Bessel(10.472f), 4385.0f, 2.0f);
  EXPECT_EQ(FFTFIRFilter::Bessel(0.0f), 1.0f);
  EXPECT_TRUE(std::isfinite(FFTFIRFilter::Bessel(261.8f)));

  FIRView filter;
  filter.SetUpFilter(16384, 20.0f, 44100.0f);
  const auto& w = filter.Window();
  // The window has N/2+1 points; its ends are the reciprocal of the series value and its middle is
  // exactly 1.
  ASSERT_EQ(w.size(), 8193u);
  EXPECT_NEAR(1.0f / w.front(), 4385.0f, 2.0f);
  EXPECT_EQ(w.front(), w.back());
  EXPECT_EQ(w[4096], 1.0f);
}

TEST(FFTFIRFilter, KernelDependsOnTheWindowOfTheLastSetUp)
{
  FIRView direct, retuned, again;
  direct.SetUpFilter(4096, 100.0f, 44100.0f);
  retuned.SetUpFilter(4096, 30.0f, 44100.0f);
  retuned.SetFilterFreq(100.0f);
  again.SetUpFilter(4096, 100.0f, 44100.0f);
  again.SetUpFilter(4096, 100.0f, 44100.0f);

  // Retuning from 30 to 100 Hz keeps the window chosen at the 30 Hz set-up, so its kernel differs
  // from one set up at 100 Hz. A repeated set-up is reproducible.
  EXPECT_NE(direct.Kernel(), retuned.Kernel());
  EXPECT_EQ(direct.Kernel(), again.Kernel());
  for (const FIRView* f : {&direct, &retuned})
  {
    const auto& k = f->Kernel();
    // The taps sum to about zero, so DC is rejected. The largest tap is the centre one, index 1024
    // of 2049.
    EXPECT_NEAR(std::accumulate(k.begin(), k.end(), 0.0), 0.0, 1e-5);
    EXPECT_EQ(std::max_element(k.begin(), k.end()) - k.begin(), 1024);
  }
}

} // namespace

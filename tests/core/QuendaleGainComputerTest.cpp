#include "LimiterModel.h"
#include "PlugRig.h"
#include "TestSignals.h"

#include "signal/FFTInterpolationFilter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

namespace
{

// With "HPF in" off and "Gain" 0 dB the signal entering the look-ahead is the input delayed by the
// interpolation delay (192 / k frames). These tests work in that entering signal: the input that
// produces entering signal e is e advanced by d frames (e's first d samples must be 0).
int InterpDelay(PlugRig& rig) { return 192 / rig.Probe().Oversampling(); }

std::vector<float> InputFor(const std::vector<float>& entering, int d) { return Advanced(entering, d); }

// Random material that exercises every branch: noise and tone bursts of random level (many above
// any ceiling), silence, DC stretches longer than the look-ahead, and exact zeros.
std::vector<float> Material(size_t n, double sampleRate, uint32_t seed)
{
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  std::vector<float> x;
  while (x.size() < n)
  {
    const auto len = static_cast<size_t>(200 + unit(rng) * 6000.0f);
    const float level = 0.05f + 3.0f * unit(rng) * unit(rng);
    switch (static_cast<int>(unit(rng) * 5.0f))
    {
    case 0:
      x = Concat({x, Noise(len, level, seed + static_cast<uint32_t>(x.size()))});
      break;
    case 1:
      x = Concat({x, Sine(len, 30.0 + 6000.0 * unit(rng) * unit(rng), sampleRate, level, unit(rng) * 6.0)});
      break;
    case 2:
      x = Concat({x, std::vector<float>(len, 0.0f)});
      break;
    case 3:
      x = Concat({x, std::vector<float>(len, unit(rng) < 0.5f ? level : -level)});
      break;
    default:
    {
      auto burst = Noise(len, level, seed + 7u * static_cast<uint32_t>(x.size()));
      for (size_t i = 0; i < burst.size(); i += 7)
        burst[i] = 0.0f;
      x = Concat({x, burst});
    }
    }
  }
  x.resize(n);
  return x;
}

// The levels the "ISP" detector sees: the undelayed gained input times the detector gain through an
// interpolation filter set up as the plug-in's, k outputs per frame, the largest magnitude of each frame.
std::vector<float> IspLevels(const std::vector<float>& input, float sampleRate, int k, float ispGain)
{
  FFTInterpolationFilter filter;
  const float kf = static_cast<float>(k);
  filter.SetUpFilter(256, 0.5f * sampleRate * kf * 0.125f, sampleRate * kf);
  std::vector<float> levels(input.size());
  for (size_t t = 0; t < input.size(); ++t)
  {
    float level = 0.0f;
    for (int i = 0; i < k; ++i)
    {
      const float in = i == 0 ? input[t] * ispGain : 0.0f;
      float o = 0.0f, unused = 0.0f;
      filter.Process2(in, in, o, unused);
      if (std::fabs(o) > level)
        level = std::fabs(o);
    }
    levels[t] = level;
  }
  return levels;
}

struct ModelCase
{
  const char* name;
  double sampleRate;
  double ceilingDb;
  bool ceilingx2;
  double release;
  bool shapeB;
  bool link;
  bool isp;
  bool sameChannels;
  int blockSize;
};

class GainComputerModel : public testing::TestWithParam<ModelCase>
{
};

// Every output sample equals the model's, bit for bit.
TEST_P(GainComputerModel, EveryOutputSampleMatchesTheModel)
{
  const ModelCase& c = GetParam();
  PlugRig rig(c.sampleRate, {{kHPFIn, 0.0}});
  rig.Set(kCeiling, c.ceilingDb);
  rig.Set(kCeilingx2, c.ceilingx2 ? 1.0 : 0.0);
  rig.Set(kRelease, c.release);
  rig.Set(kABRelease, c.shapeB ? 1.0 : 0.0);
  rig.Set(kStLink, c.link ? 1.0 : 0.0);
  rig.Set(kISP, c.isp ? 1.0 : 0.0);

  const auto n = static_cast<size_t>(c.sampleRate * 3.0);
  const Channels input = {Material(n, c.sampleRate, 11),
                          c.sameChannels ? Material(n, c.sampleRate, 11) : Material(n, c.sampleRate, 23)};
  const Channels output = rig.RenderInBlocks(input, c.blockSize);

  const auto probe = rig.Probe();
  const int d = InterpDelay(rig);
  LimiterModelSettings settings;
  settings.lookaheadLen = probe.LookaheadLen();
  settings.minSegLen = probe.MinSegLen();
  settings.ceilingLin = probe.CeilingLin();
  settings.releaseStep = probe.ReleaseStep();
  settings.releaseRemain = probe.ReleaseRemain();
  settings.releaseCap = probe.ReleaseCap();
  settings.link = c.link;
  std::array<std::vector<float>, 2> levels;
  for (int ch = 0; ch < 2 && c.isp; ++ch)
    levels[ch] = IspLevels(input[ch], probe.SampleRate(), probe.Oversampling(), probe.ISPGain());
  const auto model = RunLimiterModel(settings, {Delayed(input[0], d), Delayed(input[1], d)}, levels);

  for (int ch = 0; ch < 2; ++ch)
  {
    // The material must reach attacks, rising ramps and length-limited segments.
    int attacks = 0, rises = 0, lengthEnds = 0;
    for (size_t i = 1; i < model.segmentGain[ch].size(); ++i)
    {
      attacks += model.segmentGain[ch][i] < model.segmentGain[ch][i - 1] ? 1 : 0;
      rises += model.segmentGain[ch][i] > model.segmentGain[ch][i - 1] ? 1 : 0;
      lengthEnds += model.segmentEnds[ch][i] - model.segmentEnds[ch][i - 1] == settings.lookaheadLen - 1 ? 1 : 0;
    }
    EXPECT_GT(attacks, 20);
    EXPECT_GT(rises, 100);
    EXPECT_GT(lengthEnds, 3);

    for (size_t t = 0; t < n; ++t)
      ASSERT_TRUE(SameBits(output[ch][t], model.out[ch][t]))
          << "channel " << ch << ", frame " << t << ": " << output[ch][t] << " vs model " << model.out[ch][t];
  }
  if (c.sameChannels)
  {
    EXPECT_EQ(output[0], output[1]);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GainComputerModel,
    testing::Values(ModelCase{"Defaults", 44100.0, -0.5, false, 5.0, false, true, false, false, 512},
                    ModelCase{"Indep", 44100.0, -0.5, false, 5.0, false, false, false, false, 512},
                    ModelCase{"BShapeFastRelease", 44100.0, -3.0, false, 1.0, true, true, false, false, 333},
                    ModelCase{"BShapeIndep", 48000.0, -6.0, false, 20.0, true, false, false, false, 64},
                    ModelCase{"LowCeilingx2SlowReleaseB", 44100.0, -10.0, true, 100.0, true, true, false, false, 1024},
                    ModelCase{"SameChannels", 44100.0, -1.0, false, 2.0, false, true, false, true, 512},
                    ModelCase{"MiddleTier", 96000.0, -0.5, false, 5.0, true, true, false, false, 512},
                    ModelCase{"HighTier", 192000.0, -2.0, false, 3.0, false, false, false, false, 2048},
                    ModelCase{"ISP", 44100.0, -0.5, false, 5.0, false, true, true, false, 512},
                    ModelCase{"ISPMiddleTier", 88200.0, -4.0, false, 1.0, true, false, true, false, 256},
                    ModelCase{"ISPHighTier", 176400.0, -1.0, true, 10.0, false, true, true, false, 512}),
    [](const testing::TestParamInfo<ModelCase>& info) { return std::string(info.param.name); });

// Renders one frame per call and returns the frames at which the left channel's segment ended.
std::vector<int> SegmentEnds(PlugRig& rig, const std::vector<float>& entering)
{
  const auto x = InputFor(entering, InterpDelay(rig));
  std::vector<int> ends;
  for (size_t t = 0; t < x.size(); ++t)
  {
    float out[2];
    const float* in[2] = {&x[t], &x[t]};
    float* outs[2] = {&out[0], &out[1]};
    rig.RenderRaw(in, outs, 2, 1);
    if (rig.Probe().SegLenL() == 0)
      ends.push_back(static_cast<int>(t));
  }
  return ends;
}

// Blocks of constant sign: block k covers [start + k * len, start + (k + 1) * len) with sign (-1)^k.
std::vector<float> SignBlocks(size_t n, int start, int len, float level)
{
  std::vector<float> e(n, 0.0f);
  for (size_t i = static_cast<size_t>(start); i < n; ++i)
    e[i] = ((static_cast<int>(i) - start) / len) % 2 == 0 ? level : -level;
  return e;
}

// At 44.1 kHz: shortest segment 44, look-ahead 2440. A segment ends at a strict sign change once
// more than 44 samples were counted before it, or when it reaches 2439 samples.
TEST(GainComputerSegments, EndAtCrossingsAfterTheShortestLengthOrAtTheLengthLimit)
{
  struct Case
  {
    const char* name;
    std::vector<float> entering;
    std::vector<int> expected;
  };
  std::vector<float> strict(6000, 0.0f); // positive, 0, negative; then negative, 0, positive
  for (int i = 100; i < 200; ++i)
    strict[static_cast<size_t>(i)] = 0.1f;
  for (int i = 201; i < 300; ++i)
    strict[static_cast<size_t>(i)] = -0.1f;
  for (int i = 301; i < 400; ++i)
    strict[static_cast<size_t>(i)] = 0.1f;
  for (int i = 400; i < 500; ++i)
    strict[static_cast<size_t>(i)] = -0.1f;
  std::vector<float> dc(5000, 0.0f);
  for (size_t i = 24; i < dc.size(); ++i)
    dc[i] = 0.5f;

  const std::vector<Case> cases = {
      // Half-period 45: every crossing counts (45 samples each).
      {"half period 45", SignBlocks(400, 100, 45, 0.1f), {145, 190, 235, 280, 325, 370}},
      // Half-period 44: every second crossing comes too early and is ignored.
      {"half period 44", SignBlocks(500, 100, 44, 0.1f), {144, 232, 320, 408, 496}},
      // Half-period 30: the first crossing after 44 counted samples ends the segment.
      {"half period 30", SignBlocks(500, 100, 30, 0.1f), {130, 190, 250, 310, 370, 430, 490}},
      // A zero between opposite signs makes no crossing; 0 to a sign neither.
      {"zero between signs", strict, {400, 2839, 5278}},
      // DC and silence end by length only, every 2439 samples (the first after 2439 frames).
      {"dc", dc, {2438, 4877}},
      {"silence", std::vector<float>(5000, 0.0f), {2438, 4877}},
  };
  for (const auto& c : cases)
  {
    PlugRig rig(44100.0, {{kHPFIn, 0.0}});
    EXPECT_EQ(SegmentEnds(rig, c.entering), c.expected) << c.name;
  }
}

// The factor each output sample of frames [from, to) of the entering signal received.
struct FactorView
{
  const std::vector<float>& entering;
  const std::vector<float>& output;
  int lookahead;
  float Out(int i) const { return output[static_cast<size_t>(i + lookahead)]; }
  float In(int i) const { return entering[static_cast<size_t>(i)]; }
};

// A single sample above the ceiling in quiet material: its whole segment, the samples before it
// included, is multiplied by ceiling / level at once; the following segments rise again by the
// release step, each as a linear ramp from the previous segment's gain to its own.
TEST(GainComputerGain, AttackCoversTheWholeSegmentAndReleaseRampsUp)
{
  PlugRig rig(44100.0, {{kHPFIn, 0.0}});
  const int len = 100, start = 200, spikeBlock = 5;
  auto e = SignBlocks(6000, start, len, 0.1f);
  const int spike = start + spikeBlock * len + 70;
  e[static_cast<size_t>(spike)] = e[static_cast<size_t>(spike)] > 0.0f ? 1.5f : -1.5f;
  const auto out = rig.Render({InputFor(e, InterpDelay(rig)), InputFor(e, InterpDelay(rig))});
  const auto p = rig.Probe();
  const FactorView v{e, out[0], p.LookaheadLen()};
  ASSERT_LT(static_cast<size_t>(start + (spikeBlock + 20) * len + p.LookaheadLen()), e.size());

  for (int i = 0; i < start + spikeBlock * len; ++i)
    ASSERT_EQ(v.Out(i), v.In(i)) << i; // untouched before the loud segment

  const float ceiling = p.CeilingLin();
  const float attack = ceiling / 1.5f;
  for (int i = start + spikeBlock * len; i < start + (spikeBlock + 1) * len; ++i)
    ASSERT_TRUE(SameBits(v.Out(i), v.In(i) * attack)) << i;
  EXPECT_LE(std::fabs(v.Out(spike)), ceiling);

  // Quiet segments: target capped at 1.1; gain = 1.1 * step + previous * remain, ramped.
  const float step = 1.0f / (5.0f * 20.0f);
  const float remain = 1.0f - step;
  float prev = attack;
  for (int k = spikeBlock + 1; k < spikeBlock + 20; ++k)
  {
    float g = 1.1f * step + prev * remain;
    g = g > 1.0f ? 1.0f : g;
    const float c = 1.0f / static_cast<float>(len);
    for (int m = 1; m <= len; ++m)
    {
      const int i = start + k * len + m - 1;
      const float mc = static_cast<float>(m) * c;
      const float factor = prev >= g ? g : (1.0f - mc) * prev + mc * g;
      ASSERT_TRUE(SameBits(v.Out(i), v.In(i) * factor)) << "segment " << k << ", m = " << m;
    }
    EXPECT_GT(g, prev);
    prev = g;
  }
}

// "Ceiling" 0 dB, "Release" 1, "B shape": a segment of level 2 gives gain 0.5 at once; a following
// segment of level 1/3 (target 3) gives 3 * 0.04 + 0.5 * 0.96 = 0.6, applied as the ramp
// 0.5 + 0.1 m / N; a following segment of level 2 again falls to 0.5, all its samples times 0.5.
TEST(GainComputerGain, RisingRampAndFallingConstantFactor)
{
  PlugRig rig(44100.0, {{kHPFIn, 0.0}});
  rig.Set(kCeiling, 0.0);
  rig.Set(kRelease, 1.0);
  rig.Set(kABRelease, 1.0);
  ASSERT_EQ(rig.Probe().CeilingLin(), 1.0f);
  ASSERT_EQ(rig.Probe().ReleaseStep(), 0.04f);

  const int len = 100, start = 200;
  const std::vector<float> levels = {0.25f, 2.0f, 1.0f / 3.0f, 2.0f, 0.25f};
  std::vector<float> e(4000, 0.0f);
  for (size_t k = 0; k < levels.size(); ++k)
    for (int m = 0; m < len; ++m)
      e[static_cast<size_t>(start + static_cast<int>(k) * len + m)] = (k % 2 == 0 ? 1.0f : -1.0f) * levels[k];
  const auto out = rig.Render({InputFor(e, InterpDelay(rig)), InputFor(e, InterpDelay(rig))});
  const FactorView v{e, out[0], rig.Probe().LookaheadLen()};

  for (int m = 0; m < len; ++m) // level 2: 0.5 throughout
    ASSERT_TRUE(SameBits(v.Out(start + len + m), v.In(start + len + m) * 0.5f)) << m;
  for (int m = 1; m <= len; ++m) // level 1/3: the ramp from 0.5 to 0.6
  {
    const int i = start + 2 * len + m - 1;
    EXPECT_NEAR(v.Out(i) / v.In(i), 0.5f + 0.1f * static_cast<float>(m) / static_cast<float>(len), 2e-6f) << m;
  }
  EXPECT_NEAR(v.Out(start + 2 * len) / v.In(start + 2 * len), 0.501f, 2e-6f);
  EXPECT_NEAR(v.Out(start + 3 * len - 1) / v.In(start + 3 * len - 1), 0.6f, 2e-6f);
  for (int m = 0; m < len; ++m) // level 2 again: 0.5 throughout
    ASSERT_TRUE(SameBits(v.Out(start + 3 * len + m), v.In(start + 3 * len + m) * 0.5f)) << m;
}

// With one channel silent, the link pulls its gain to the average with the other channel; at the
// silent channel's next segment end (by length, frame 2438) it releases from there, and its
// attenuation meter and hold show that gain. Without the link it stays at 1.0.
TEST(GainComputerGain, StereoLinkPullsASilentChannelHalfWayDown)
{
  for (const bool link : {true, false})
  {
    PlugRig rig(44100.0, {{kHPFIn, 0.0}});
    rig.Set(kStLink, link ? 1.0 : 0.0);
    std::vector<float> left(2439, 0.0f);
    for (int i = 100; i < 150; ++i)
      left[static_cast<size_t>(i)] = 1.5f;
    for (int i = 150; i < 200; ++i)
      left[static_cast<size_t>(i)] = -0.01f;
    const int d = InterpDelay(rig);
    rig.Render({InputFor(left, d), std::vector<float>(left.size(), 0.0f)});
    const auto p = rig.Probe();

    const float gLeft = p.CeilingLin() / 1.5f;
    EXPECT_EQ(p.AttnMeterL(), gLeft);
    const float shared = link ? (1.0f + gLeft) * 0.5f : 1.0f;
    float gRight = 1.1f * p.ReleaseStep() + shared * p.ReleaseRemain();
    gRight = gRight > 1.0f ? 1.0f : gRight;
    EXPECT_EQ(p.SegLenR(), 0) << "the right channel's segment ends at frame 2438";
    EXPECT_EQ(p.AttnMeterR(), gRight) << "link " << link;
    EXPECT_EQ(p.PeakHoldR(), gRight);
    EXPECT_TRUE(link ? gRight < 0.85f : gRight == 1.0f) << gRight;
  }
}

// "ISP": levels come from the interpolation filter's outputs, which see the peaks between the
// samples. A tone at a quarter of the sample rate, sampled 45 degrees off its peaks, has sample values
// of 0.7071 times its amplitude: 1.2 gives samples of 0.8485, under the ceiling (0.944), which "Sample
// Peak" leaves alone, while "ISP" detects about 1.2 * 1.007 and reduces to ceiling * 0.7071 / 1.007.
TEST(GainComputerISP, DetectsPeaksBetweenTheSamples)
{
  for (const bool isp : {false, true})
  {
    PlugRig rig(44100.0, {{kHPFIn, 0.0}});
    rig.Set(kISP, isp ? 1.0 : 0.0);
    const auto x = Sine(20000, 11025.0, 44100.0, 1.2f, 0.7853981633974483);
    const auto out = rig.Render({x, x});
    const int latency = rig.Probe().Latency();
    const float inPeak = PeakOf(x);
    const float outPeak = PeakOf(out[0], 10000);
    EXPECT_NEAR(inPeak, 0.8485f, 1e-4f);
    const float expected = isp ? rig.Probe().CeilingLin() * 0.70710678f / 1.007f : inPeak;
    EXPECT_NEAR(outPeak, expected, expected * 0.01f) << "ISP " << isp;
    if (!isp)
    {
      EXPECT_EQ(out[0], Delayed(x, latency));
    }
  }
}

} // namespace

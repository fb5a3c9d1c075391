#include "PlugRig.h"
#include "TestSignals.h"

#include "signal/FFTFIRFilter.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

struct MaterialCase
{
  const char* name;
  double rate;
  bool tones; // loud passages of tones, else of noise
  bool hpfIn;
  double ceilingDb;
  bool ceilingx2;
  double gainDb;
  bool gainx2;
  double release;
  bool shapeB;
  bool link;
};

class QuendaleMaterial : public testing::TestWithParam<MaterialCase>
{
};

// Quiet passages (tones well under the ceiling), then loud ones, then quiet again. Returns the
// material of one channel and the input frames [from, to) where the output must equal the input's
// processed path delayed, untouched: later than the release needs after a loud passage, earlier than
// the look-ahead and the high-pass filter's pre-echo reach back before the next one.
struct Passages
{
  std::vector<float> x;
  std::vector<std::pair<size_t, size_t>> untouched;
};

Passages MakePassages(const MaterialCase& c, float quietLevel, int guardBefore, uint32_t seed)
{
  const auto s = [&c](double seconds) { return static_cast<size_t>(c.rate * seconds); };
  auto quiet = [&](size_t n, double phase) {
    auto a = Sine(n, 997.0, c.rate, quietLevel * 0.6f, phase);
    const auto b = Sine(n, 3001.0, c.rate, quietLevel * 0.4f, phase * 2.0);
    for (size_t i = 0; i < n; ++i)
      a[i] += b[i];
    return a;
  };
  auto loud = [&](size_t n, uint32_t k) {
    if (!c.tones)
      return Noise(n, 3.0f, seed + k);
    auto a = Sine(n, 50.0, c.rate, 1.2f, 0.3 * k);
    for (const double f : {1234.0, 5000.0})
    {
      const auto b = Sine(n, f + k, c.rate, 1.2f, 0.1 * k);
      for (size_t i = 0; i < n; ++i)
        a[i] += b[i];
    }
    return a;
  };
  Passages p;
  p.x = Concat({quiet(s(1.0), 0.1), loud(s(1.0), 1), quiet(s(2.5), 0.2), loud(s(0.5), 2), quiet(s(2.5), 0.3)});
  const auto g = static_cast<size_t>(guardBefore);
  p.untouched = {{0, s(1.0) - g}, {s(2.0) + s(1.8), s(4.5) - g}, {s(5.0) + s(1.8), p.x.size()}};
  return p;
}

// On real material, with "Sample Peak", "GR Comp" off, the fader at 0 dB and no dither: no output
// sample exceeds the ceiling beyond float error, and wherever no reduction is needed the output is
// the input's processed path (high-pass and gain) delayed by the look-ahead, sample for sample.
TEST_P(QuendaleMaterial, StaysUnderTheCeilingAndLeavesQuietPassagesAlone)
{
  const MaterialCase& c = GetParam();
  PlugRig rig(c.rate, {{kHPFIn, c.hpfIn ? 1.0 : 0.0}});
  rig.Set(kCeiling, c.ceilingDb);
  rig.Set(kCeilingx2, c.ceilingx2 ? 1.0 : 0.0);
  rig.Set(kGain, c.gainDb);
  rig.Set(kGainx2, c.gainx2 ? 1.0 : 0.0);
  rig.Set(kRelease, c.release);
  rig.Set(kABRelease, c.shapeB ? 1.0 : 0.0);
  rig.Set(kStLink, c.link ? 1.0 : 0.0);
  const auto p = rig.Probe();
  const float ceiling = p.CeilingLin();
  const float gain = p.GainLin();

  const int guard = p.LookaheadLen() + (c.hpfIn ? p.HPFSize() / 4 : 0);
  const float quiet = 0.5f * ceiling / gain;
  const auto left = MakePassages(c, quiet, guard, 1);
  const auto right = MakePassages(c, quiet * 0.8f, guard, 2);
  const auto out = rig.RenderInBlocks({left.x, right.x}, 512);
  ASSERT_LT(p.MaxCaptureL(), 0.6f) << "the loud passages are limited";

  const int latency = p.Latency();
  const int ringDelay = latency - (c.hpfIn ? p.HPFLatency() : 0); // look-ahead and interpolation delay
  int i = 0;
  for (const Passages* ch : {&left, &right})
  {
    // The processed path: the high-pass filter (an instance set up as the plug-in's) and the gain.
    std::vector<float> path = ch->x;
    if (c.hpfIn)
    {
      FFTFIRFilter hpf;
      hpf.SetUpFilter(p.HPFSize(), 20.0f, static_cast<float>(c.rate));
      for (auto& v : path)
        hpf.Process1(v, v);
    }
    for (auto& v : path)
      v *= gain;

    const auto& y = out[static_cast<size_t>(i)];
    for (size_t t = 0; t < y.size(); ++t)
      ASSERT_LE(std::fabs(y[t]), ceiling * (1.0f + 1e-6f)) << "channel " << i << ", frame " << t;
    for (const auto& [from, to] : ch->untouched)
    {
      // In output frames: the path's sample t leaves at t + ringDelay; t counts from the input's start.
      for (size_t t = from; t < to && t + static_cast<size_t>(ringDelay) < y.size(); ++t)
        ASSERT_EQ(y[t + static_cast<size_t>(ringDelay)], path[t]) << "channel " << i << ", input frame " << t;
    }
    ++i;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, QuendaleMaterial,
    testing::Values(MaterialCase{"NoiseDefaults", 44100.0, false, true, -0.5, false, 0.0, false, 5.0, false, true},
                    MaterialCase{"TonesFastRelease", 44100.0, true, false, -3.0, false, 0.0, false, 1.0, true, false},
                    MaterialCase{"NoiseLowCeilingHighGain", 48000.0, false, true, -10.0, true, 10.0, false, 20.0,
                                 false, true},
                    MaterialCase{"TonesGainx2", 96000.0, true, true, -1.0, false, 10.0, true, 5.0, true, false},
                    MaterialCase{"NoiseHighTier", 192000.0, false, false, -6.0, false, 3.0, false, 2.0, false, true},
                    MaterialCase{"TonesZeroCeiling", 88200.0, true, true, 0.0, false, 0.0, false, 10.0, false, true},
                    MaterialCase{"NoiseLowRate", 22050.0, false, true, -0.5, false, 0.0, false, 5.0, true, true}),
    [](const testing::TestParamInfo<MaterialCase>& info) { return std::string(info.param.name); });

} // namespace

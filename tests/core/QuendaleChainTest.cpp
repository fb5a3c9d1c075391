#include "PlugRig.h"
#include "TestSignals.h"

#include "core/ScopedFlushDenormals.h"
#include "signal/Dither.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <functional>
#include <string>
#include <xmmintrin.h>

namespace
{

Channels Material(size_t n, uint32_t seed)
{
  // Loud enough to be limited most of the time, quiet stretches in between.
  auto l = Concat({Noise(n / 2, 1.8f, seed), Sine(n - n / 2, 440.0, 44100.0, 0.3f)});
  auto r = Concat({Sine(n / 2, 97.0, 44100.0, 1.4f), Noise(n - n / 2, 0.4f, seed + 1)});
  return {l, r};
}

constexpr unsigned kModes = ScopedFlushDenormals::kFlushToZero | ScopedFlushDenormals::kDenormalsAreZero;

// The output stage on twin instances: every variant sees the same limiter, so its output follows
// from the plain output y (no stage active) and the latency-aligned input dry.
TEST(QuendaleChain, OutputStage)
{
  const size_t n = 40000;
  const int block = 512;
  const Channels input = Material(n, 5);
  auto settle = [](PlugRig& rig) { rig.Set(kGain, 6.0); };
  PlugRig plainRig(44100.0);
  settle(plainRig);
  const Channels y = plainRig.RenderInBlocks(input, block);
  const int latency = plainRig.Probe().Latency();
  const float invGain = plainRig.Probe().InvGain();
  ASSERT_LT(plainRig.Probe().MaxCaptureL(), 0.5f) << "the limiter works throughout";

  // The fader gain is a running sum from 1.0 towards the target, one step per frame, the step taken
  // anew in every block.
  auto faderGains = [&](float target) {
    std::vector<float> gains(n);
    float gain = 1.0f;
    for (size_t start = 0; start < n; start += block)
    {
      const size_t len = std::min<size_t>(block, n - start);
      const float step = (target - gain) / static_cast<float>(len);
      for (size_t i = 0; i < len; ++i)
        gains[start + i] = gain += step;
    }
    return gains;
  };
  const float fader6 = std::pow(10.0f, -6.0f / 20.0f);
  const auto faderRamp = faderGains(fader6);

  struct Variant
  {
    const char* name;
    std::vector<std::pair<int, double>> params;
    std::function<void(size_t t, float y[2], float dry[2], float out[2])> expected;
  };
  Dither dither; // the plug-in's generator runs from construction, as this one
  dither.SetDither(true, false);
  const std::vector<Variant> variants = {
      {"GR Comp", {{kGRComp, 1}}, [&](size_t, float* v, float*, float* o) {
         for (int c = 0; c < 2; ++c)
           o[c] = v[c] * invGain;
       }},
      {"Delta", {{kDelta, 1}}, [&](size_t, float* v, float* d, float* o) {
         for (int c = 0; c < 2; ++c)
           o[c] = d[c] - v[c] * invGain;
       }},
      {"Delta ignores GR Comp", {{kDelta, 1}, {kGRComp, 1}}, [&](size_t, float* v, float* d, float* o) {
         for (int c = 0; c < 2; ++c)
           o[c] = d[c] - v[c] * invGain;
       }},
      {"Out Fader", {{kOutFader, -6}}, [&](size_t t, float* v, float*, float* o) {
         for (int c = 0; c < 2; ++c)
           o[c] = v[c] * faderRamp[t];
       }},
      {"Dither after the fader", {{kOutFader, -6}, {kDither, 2}}, [&](size_t t, float* v, float*, float* o) {
         float scaled[2];
         for (int c = 0; c < 2; ++c)
           scaled[c] = static_cast<float>(static_cast<double>(v[c] * faderRamp[t]) * 0.999968);
         dither.Process(scaled[0], scaled[1], o[0], o[1]);
       }},
      {"Bypass replaces every stage", {{kBypass, 1}, {kOutFader, -6}, {kDither, 4}, {kGRComp, 1}},
       [&](size_t, float*, float* d, float* o) {
         o[0] = d[0];
         o[1] = d[1];
       }},
  };
  for (const auto& v : variants)
  {
    SCOPED_TRACE(v.name);
    PlugRig rig(44100.0);
    settle(rig);
    for (const auto& [idx, value] : v.params)
      rig.Set(idx, value);
    const Channels out = rig.RenderInBlocks(input, block);
    EXPECT_LT(rig.Probe().MaxCaptureL(), 0.5f) << "the meters move in every variant";
    for (size_t t = 0; t < n; ++t)
    {
      // The dry delay restarts from silence at the end of the first block.
      float plain[2] = {y[0][t], y[1][t]};
      float dry[2] = {0.0f, 0.0f};
      if (t >= static_cast<size_t>(block + latency))
        for (int c = 0; c < 2; ++c)
          dry[c] = input[c][t - static_cast<size_t>(latency)];
      float expected[2];
      v.expected(t, plain, dry, expected);
      for (int c = 0; c < 2; ++c)
        ASSERT_TRUE(SameBits(out[c][t], expected[c]))
            << "frame " << t << ", channel " << c << ": " << out[c][t] << " vs " << expected[c];
    }
  }
}

// Mono: both channels of the chain run on input 0; the right one's result stays in output 0.
TEST(QuendaleChain, MonoLayoutKeepsTheRightChannelsResult)
{
  const auto x = Material(20000, 9)[0];
  for (const int ditherMode : {0, 1})
  {
    PlugRig stereo(44100.0), mono(44100.0);
    for (PlugRig* rig : {&stereo, &mono})
      rig->Set(kDither, ditherMode);
    const auto s = stereo.RenderInBlocks({x, x}, 512);
    const auto m = mono.RenderInBlocks({x}, 512);
    EXPECT_TRUE(stereo.Probe().StereoIn());
    EXPECT_FALSE(mono.Probe().StereoIn());
    EXPECT_EQ(m[0], s[1]) << "dither " << ditherMode;
    if (ditherMode == 0)
    {
      EXPECT_EQ(s[0], s[1]);
    }
    else
    {
      EXPECT_NE(m[0], s[0]) << "the left channel's noise differs";
    }
  }
}

// A call with no frames writes nothing and keeps the hold counts, but ends the block: meters
// flagged, deferred work done.
TEST(QuendaleChain, BlockOfNoFrames)
{
  PlugRig rig(44100.0);
  rig.RenderInBlocks(Material(20000, 3), 512);
  const auto p = rig.Probe();
  const int holdL = p.PeakHoldCountL(), holdR = p.PeakHoldCountR();
  ASSERT_GT(holdL, 0);
  QuendaleProbe::ClearMetersChanged(rig.Plug());
  rig.Set(kHPFFreq, 60.0);
  rig.Set(kHPFIn, 0.0);

  float sentinel[2] = {7.0f, 7.0f};
  const float in[2] = {0.5f, 0.5f};
  const float* ins[2] = {&in[0], &in[1]};
  float* outs[2] = {&sentinel[0], &sentinel[1]};
  rig.RenderRaw(ins, outs, 2, 0);
  EXPECT_EQ(sentinel[0], 7.0f);
  EXPECT_EQ(sentinel[1], 7.0f);
  EXPECT_EQ(p.PeakHoldCountL(), holdL);
  EXPECT_EQ(p.PeakHoldCountR(), holdR);
  EXPECT_TRUE(p.MetersChanged());
  EXPECT_FALSE(p.HPFFreqChanged());
  EXPECT_FALSE(p.LatencyChanged());
  EXPECT_EQ(rig.ReportedLatency(), 2464);
}

// "Out Fader" at -96 dB: the output falls linearly to 0 over the next block and stays there; back at
// 0 dB it rises over one block.
TEST(QuendaleChain, FaderRampsOverOneBlock)
{
  PlugRig rig(44100.0, {{kHPFIn, 0.0}});
  const int latency = rig.Probe().Latency();
  const std::vector<float> dc(static_cast<size_t>(latency) + 1024, 0.1f); // never limited
  rig.RenderInBlocks({dc, dc}, 512);
  const std::vector<float> block(512, 0.1f);

  // Each frame's gain is the running sum from the last block's end, one step per frame.
  auto expectRamp = [&](float to) {
    const float from = rig.Probe().OutFaderGain();
    const auto out = rig.Render({block, block});
    const float step = (to - from) / 512.0f;
    float gain = from;
    for (size_t i = 0; i < 512; ++i)
    {
      gain += step;
      ASSERT_TRUE(SameBits(out[0][i], 0.1f * gain)) << i;
    }
    EXPECT_NEAR(rig.Probe().OutFaderGain(), to, 1e-6f);
  };
  rig.Set(kOutFader, -96.0);
  EXPECT_EQ(rig.Probe().OutFaderGain(), 1.0f) << "the handler does not touch the gain in use";
  expectRamp(0.0f);
  expectRamp(0.0f);
  EXPECT_LE(PeakOf(rig.Render({block, block})[0]), 1e-12f);
  rig.Set(kOutFader, 0.0);
  expectRamp(1.0f);
}

// "Bypass": the input delayed by exactly the latency, as 32-bit values; values below the smallest
// normal float become 0 while the flush modes are on.
TEST(QuendaleChain, BypassIsTheInputDelayedByTheLatency)
{
  for (const double rate : {44100.0, 96000.0, 192000.0})
    for (const bool hpf : {true, false})
    {
      SCOPED_TRACE(std::to_string(rate) + (hpf ? " HPF in" : " HPF out"));
      PlugRig rig(rate, {{kHPFIn, hpf ? 1.0 : 0.0}});
      rig.Set(kBypass, 1.0);
      rig.Set(kGain, 10.0);
      rig.Set(kOutFader, -20.0);
      rig.Set(kDither, 2.0);
      rig.Render({{}, {}}); // the first block end zeroes the dry delay
      const int latency = rig.Probe().Latency();
      auto x = Noise(static_cast<size_t>(latency) + 3000, 1.5f, 17);
      for (size_t i = 0; i < x.size(); i += 97)
        x[i] = (i % 2 ? -1.0f : 1.0f) * FLT_MIN * 0.25f;
      const auto out = rig.RenderInBlocks({x, x}, 512);
      auto expected = Delayed(x, latency);
      for (auto& v : expected)
        v = std::fabs(v) < FLT_MIN ? 0.0f : v;
      EXPECT_EQ(out[0], expected);
      EXPECT_EQ(out[1], expected);
      EXPECT_LT(rig.Probe().AttnMeterL(), 1.0f) << "the limiter runs on";
    }
}

// "Delta" with the limiter at 1.0, "HPF in" off and no dither: silent, whatever "GR Comp" says, once
// the dry delay, restarted at the end of the first block, is full.
TEST(QuendaleChain, DeltaIsSilentAtUnity)
{
  const struct
  {
    double gainDb;
    bool grComp;
  } cases[] = {{0.0, false}, {6.0, false}, {6.0, true}, {3.3, true}};
  for (const auto& c : cases)
  {
    PlugRig rig(44100.0, {{kHPFIn, 0.0}});
    rig.Set(kDelta, 1.0);
    rig.Set(kGain, c.gainDb);
    rig.Set(kGRComp, c.grComp ? 1.0 : 0.0);
    const auto x = Concat({Sine(20000, 300.0, 44100.0, 0.2f), Noise(20000, 0.3f, 2)});
    const auto out = rig.RenderInBlocks({x, x}, 512);
    const auto settled = static_cast<size_t>(512 + rig.Probe().Latency());
    EXPECT_LE(PeakOf(out[0], settled), 1e-7f) << c.gainDb << " dB, GR Comp " << c.grComp;
    EXPECT_GT(PeakOf(out[0], 0, settled), 0.1f) << "before, Delta carries the processed signal";
    EXPECT_EQ(rig.Probe().MaxCaptureL(), 1.0f);
  }
}

// "HPF in" changes the filtered path at once and the latency at the block's end: the dry delay is
// rebuilt empty, so Bypass gives silence for the new latency, and the host hears the new figure.
TEST(QuendaleChain, HPFInChangeRebuildsTheDryDelayAtTheBlockEnd)
{
  PlugRig rig(44100.0);
  rig.Set(kBypass, 1.0);
  const auto x = Noise(80 * 512, 1.0f, 21);
  std::vector<float> out;
  auto render = [&](int fromBlock, int toBlock) {
    const auto part = rig.RenderInBlocks(
        {std::vector<float>(x.begin() + fromBlock * 512, x.begin() + toBlock * 512)}, 512);
    out.insert(out.end(), part[0].begin(), part[0].end());
  };
  render(0, 20);
  EXPECT_EQ(rig.ReportedLatency(), 14752);
  rig.Set(kHPFIn, 0.0); // during block 20
  EXPECT_FALSE(rig.Probe().HPFIn());
  render(20, 40);
  EXPECT_EQ(rig.ReportedLatency(), 2464);
  EXPECT_EQ(rig.LatencyReports(), 2);
  rig.Set(kHPFIn, 1.0); // during block 40
  render(40, 80);
  EXPECT_EQ(rig.ReportedLatency(), 14752);
  EXPECT_EQ(rig.LatencyReports(), 3);

  // The dry delay restarts empty at each rebuild (the ends of the first and of the two changing
  // blocks) and from then on delays by its new length.
  const size_t rebuilds[] = {512, 21 * 512, 41 * 512, out.size()};
  const size_t lengths[] = {14752, 2464, 14752};
  for (int k = 0; k < 3; ++k)
    for (size_t t = rebuilds[k]; t < rebuilds[k + 1]; ++t)
      ASSERT_EQ(out[t], t >= rebuilds[k] + lengths[k] ? x[t - lengths[k]] : 0.0f) << t;
}

// The first block ends by retuning the filter and rebuilding the dry delay, with no change pending.
TEST(QuendaleChain, FirstBlockRetunesAndZeroesTheDryDelay)
{
  PlugRig rig(44100.0);
  const auto p = rig.Probe();
  EXPECT_TRUE(p.HPFFreqChanged());
  EXPECT_TRUE(p.LatencyChanged());
  rig.Set(kBypass, 1.0);
  const auto x = Noise(20000, 1.0f, 4);
  const auto out = rig.RenderInBlocks({x, x}, 512);
  EXPECT_FALSE(p.HPFFreqChanged());
  EXPECT_FALSE(p.LatencyChanged());
  EXPECT_EQ(rig.LatencyReports(), 1) << "the latency did not change";
  for (size_t t = 0; t < x.size(); ++t)
    ASSERT_EQ(out[0][t], t < 512 + 14752 ? 0.0f : x[t - 14752]) << t;
}

// A new lowest gain is held for two seconds counted in whole blocks: its block is counted off in
// full, wherever in the block it fell.
TEST(QuendaleChain, HoldCountsWholeBlocks)
{
  for (const int lowFrame : {1024, 1300, 1535}) // first, middle and last frame of block 2
  {
    SCOPED_TRACE(lowFrame);
    PlugRig rig(44100.0, {{kHPFIn, 0.0}});
    const int d = 24;
    std::vector<float> e(3 * 512, 0.0f);
    for (int i = 1000; i < lowFrame; ++i)
      e[static_cast<size_t>(i)] = 1.5f;
    e[static_cast<size_t>(lowFrame)] = -0.01f; // the crossing ends the loud segment here
    const auto x = Advanced(e, d);
    rig.RenderInBlocks({x, x}, 512);
    const auto p = rig.Probe();
    const float low = p.CeilingLin() / 1.5f;
    EXPECT_EQ(p.PeakHoldL(), low);
    EXPECT_EQ(p.PeakHoldCountL(), 88200 - 512);
    EXPECT_EQ(p.MaxCaptureL(), low);

    const Channels silence = {std::vector<float>(512), std::vector<float>(512)};
    for (int more = 1; more <= 171; ++more) // 172 blocks counted off in all
      rig.Render(silence);
    EXPECT_EQ(p.PeakHoldCountL(), 88200 - 172 * 512);
    EXPECT_EQ(p.PeakHoldL(), low);
    rig.Render(silence);
    EXPECT_EQ(p.PeakHoldCountL(), 0);
    EXPECT_EQ(p.PeakHoldL(), 1.0f);
    EXPECT_EQ(p.MaxCaptureL(), low) << "the lowest since the last reset stays";
  }
}

// The processor's flush modes are switched off after the call, not restored.
TEST(QuendaleChain, FlushModesAreOffAfterTheCall)
{
  PlugRig rig(44100.0);
  const auto x = Noise(512, 1.0f, 1);
  _mm_setcsr(_mm_getcsr() | kModes);
  rig.Render({x, x});
  EXPECT_EQ(_mm_getcsr() & kModes, 0u);
  _mm_setcsr(_mm_getcsr() | kModes);
  rig.Render({{}, {}});
  EXPECT_EQ(_mm_getcsr() & kModes, 0u);
}

} // namespace

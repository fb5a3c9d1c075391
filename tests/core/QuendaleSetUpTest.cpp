#include "PlugRig.h"
#include "TestSignals.h"

#include "signal/FFTInterpolationFilter.h"

#include <gtest/gtest.h>

namespace
{

struct Tier
{
  double rate;
  int k;
  int lookahead;
  int minSegLen;
  int hpfSize;
  float interpCutoff; // Hz, at the oversampled rate rate * k
  int interpDelay;
  int latencyHPFOut;
  int latencyHPFIn;
  int hold;
};

// The sample-rate tiers: below 88200 Hz, 88200 up to 176400 Hz, 176400 Hz and above; unusual rates
// (1 Hz, a fractional rate, 10 MHz) take their tier like any other.
const Tier kTiers[] = {
    {1.0, 8, 2440, 44, 16384, 0.5f, 24, 2464, 14752, 2},
    {1234.5678, 8, 2440, 44, 16384, static_cast<float>(1234.5678) * 0.5f, 24, 2464, 14752, 2469},
    {22050.0, 8, 2440, 44, 16384, 11025.0f, 24, 2464, 14752, 44100},
    {32000.0, 8, 2440, 44, 16384, 16000.0f, 24, 2464, 14752, 64000},
    {44100.0, 8, 2440, 44, 16384, 22050.0f, 24, 2464, 14752, 88200},
    {48000.0, 8, 2440, 44, 16384, 24000.0f, 24, 2464, 14752, 96000},
    {88200.0, 4, 4880, 88, 32768, 22050.0f, 48, 4928, 29504, 176400},
    {96000.0, 4, 4880, 88, 32768, 24000.0f, 48, 4928, 29504, 192000},
    {176400.0, 2, 9760, 176, 65536, 22050.0f, 96, 9856, 59008, 352800},
    {192000.0, 2, 9760, 176, 65536, 24000.0f, 96, 9856, 59008, 384000},
    {1e7, 2, 9760, 176, 65536, 1.25e6f, 96, 9856, 59008, 20000000},
};

TEST(QuendaleSetUp, TierTable)
{
  for (const Tier& t : kTiers)
  {
    SCOPED_TRACE(t.rate);
    PlugRig rig(t.rate);
    const auto p = rig.Probe();
    EXPECT_EQ(p.SampleRate(), static_cast<float>(t.rate));
    EXPECT_EQ(p.Oversampling(), t.k);
    EXPECT_EQ(p.LookaheadLen(), t.lookahead);
    EXPECT_GE(p.LookaheadRingSize(), t.lookahead);
    EXPECT_EQ(p.MinSegLen(), t.minSegLen);
    EXPECT_EQ(p.HPFSize(), t.hpfSize);
    EXPECT_EQ(p.HPFilterSize(), t.hpfSize);
    EXPECT_EQ(p.HPFilterRate(), static_cast<float>(t.rate));
    EXPECT_EQ(p.ISPGain(), static_cast<float>(t.k) * 1.007f);
    EXPECT_EQ(p.PeakHoldSamples(), t.hold);

    // The interpolation filter: 256 points at k times the rate, cut-off at one sixteenth of that.
    EXPECT_EQ(p.InterpFilterSize(), 256);
    EXPECT_EQ(p.InterpFilterRate(), static_cast<float>(t.rate * t.k));
    FFTInterpolationFilter reference;
    reference.SetUpFilter(256, t.interpCutoff, static_cast<float>(t.rate * t.k));
    EXPECT_EQ(p.InterpFilterKernel(), QuendaleProbe::KernelOf(reference));

    // Latency with "HPF in", reported once at initialisation.
    EXPECT_EQ(p.Latency(), t.latencyHPFIn);
    EXPECT_EQ(rig.Plug().GetLatency(), t.latencyHPFIn);
    EXPECT_EQ(rig.ReportedLatency(), t.latencyHPFIn);
    EXPECT_EQ(rig.LatencyReports(), 1);

    // Without it, from the end of the next block.
    rig.Set(kHPFIn, 0.0);
    rig.Render({{}, {}});
    EXPECT_EQ(p.Latency(), t.latencyHPFOut);
    EXPECT_EQ(rig.Plug().GetLatency(), t.latencyHPFOut);
    EXPECT_EQ(rig.ReportedLatency(), t.latencyHPFOut);
    EXPECT_EQ(rig.LatencyReports(), 2);

    // The processed path is exactly that long: interpolation delay plus look-ahead.
    ASSERT_EQ(t.latencyHPFOut, t.interpDelay + t.lookahead);
    std::vector<float> impulse(static_cast<size_t>(t.latencyHPFOut + 100), 0.0f);
    impulse[0] = 0.5f;
    const auto out = rig.RenderInBlocks({impulse, impulse}, 512);
    EXPECT_EQ(out[0], Delayed(impulse, t.latencyHPFOut));
  }
}

Channels LoudNoise(size_t n) { return {Noise(n, 2.0f, 3), Noise(n, 2.0f, 4)}; }

bool AllZero(const Channels& x)
{
  for (const auto& c : x)
    for (float v : c)
      if (v != 0.0f)
        return false;
  return true;
}

// A second reset at the same rate reports nothing, restarts every buffer from silence and sets the
// attenuation and capture meters to 1.0; the held values stay until the next block end.
TEST(QuendaleSetUp, SecondResetReportsNothingAndClearsEverything)
{
  PlugRig rig(44100.0);
  rig.RenderInBlocks(LoudNoise(30000), 512);
  const auto p = rig.Probe();
  ASSERT_LT(p.MaxCaptureL(), 1.0f);
  ASSERT_LT(p.AttnMeterL(), 1.0f);
  const float heldL = p.PeakHoldL();
  ASSERT_LT(heldL, 1.0f);

  rig.Plug().OnReset();
  EXPECT_EQ(rig.LatencyReports(), 1);
  EXPECT_EQ(p.AttnMeterL(), 1.0f);
  EXPECT_EQ(p.AttnMeterR(), 1.0f);
  EXPECT_EQ(p.MaxCaptureL(), 1.0f);
  EXPECT_EQ(p.MaxCaptureR(), 1.0f);
  EXPECT_EQ(p.PeakHoldL(), heldL);
  EXPECT_EQ(p.PeakHoldCountL(), 0);
  EXPECT_EQ(p.LimGainL(), 1.0f);

  rig.Set(kBypass, 1.0); // the dry delay too
  EXPECT_TRUE(AllZero(rig.RenderInBlocks({std::vector<float>(20000), std::vector<float>(20000)}, 512)));
  rig.Set(kBypass, 0.0);
  EXPECT_TRUE(AllZero(rig.RenderInBlocks({std::vector<float>(20000), std::vector<float>(20000)}, 512)));
  EXPECT_EQ(p.PeakHoldL(), 1.0f);
}

// The block size starts at 512; the first larger render call resets once before it is processed.
TEST(QuendaleSetUp, LargerBlockResetsOnce)
{
  PlugRig rig(44100.0);
  const auto p = rig.Probe();
  const Channels silence1024 = {std::vector<float>(1024), std::vector<float>(1024)};
  rig.RenderInBlocks(LoudNoise(20000), 512);
  ASSERT_LT(p.MaxCaptureL(), 1.0f);

  EXPECT_TRUE(AllZero(rig.Render(silence1024))) << "look-ahead and filters restarted from silence";
  EXPECT_EQ(p.MaxCaptureL(), 1.0f);
  EXPECT_EQ(rig.Plug().GetBlockSize(), 1024);

  rig.RenderInBlocks(LoudNoise(20480), 1024);
  ASSERT_LT(p.MaxCaptureL(), 1.0f);
  EXPECT_FALSE(AllZero(rig.Render(silence1024))) << "no second reset at the same size";
  EXPECT_LT(p.MaxCaptureL(), 1.0f);
  rig.Render({std::vector<float>(700), std::vector<float>(700)});
  EXPECT_LT(p.MaxCaptureL(), 1.0f);
  EXPECT_EQ(rig.Plug().GetBlockSize(), 1024);
  EXPECT_EQ(rig.LatencyReports(), 1);
}

// OnActivate(true) is OnReset; OnActivate(false) changes nothing. Compared on twin instances by
// their later output.
TEST(QuendaleSetUp, ActivateIsResetAndDeactivateDoesNothing)
{
  const Channels warmUp = LoudNoise(30000);
  const Channels after = LoudNoise(30000);
  PlugRig reset(44100.0), activate(44100.0), untouched(44100.0), deactivate(44100.0);
  for (PlugRig* rig : {&reset, &activate, &untouched, &deactivate})
    rig->RenderInBlocks(warmUp, 512);
  reset.Plug().OnReset();
  activate.Plug().OnActivate(true);
  deactivate.Plug().OnActivate(false);
  EXPECT_EQ(activate.Probe().MaxCaptureL(), 1.0f);
  EXPECT_LT(deactivate.Probe().MaxCaptureL(), 1.0f);
  EXPECT_EQ(reset.RenderInBlocks(after, 512), activate.RenderInBlocks(after, 512));
  EXPECT_EQ(untouched.RenderInBlocks(after, 512), deactivate.RenderInBlocks(after, 512));
}

} // namespace

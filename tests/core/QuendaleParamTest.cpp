/*
 * Drives a plug-in through PlugRig with host-style parameter changes and reads its internal state
 * through QuendaleProbe. It checks the linear values each handler derives, the on/off switches,
 * the dither generator's settings and counter, the deferred high-pass retune, and how bad indices
 * and state restores are handled. Each derived case starts a fresh rig at 44100 Hz, applies its
 * changes in order and compares only the fields it names.
 */
#include "PlugRig.h"

#include "signal/FFTFIRFilter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace
{

// NaN marks a field as unchecked. The designated initializers in the cases leave every unnamed
// field at this value, and ExpectDerived skips it.
constexpr float kSkip = std::numeric_limits<float>::quiet_NaN();

struct Derived
{
  float ceilingLin = kSkip;
  float gainLin = kSkip;
  float invGain = kSkip;
  float grCompFactor = kSkip;
  float releaseStep = kSkip;
  float releaseRemain = kSkip;
  float releaseCap = kSkip;
  float outFaderTarget = kSkip;
};

struct DerivedCase
{
  const char* name;
  std::vector<std::pair<int, double>> changes; // host changes, in order
  Derived expected;
};

void ExpectDerived(const QuendaleProbe& p, const Derived& e)
{
  const std::pair<float, float> checks[] = {
      {p.CeilingLin(), e.ceilingLin},     {p.GainLin(), e.gainLin},
      {p.InvGain(), e.invGain},           {p.GRCompFactor(), e.grCompFactor},
      {p.ReleaseStep(), e.releaseStep},   {p.ReleaseRemain(), e.releaseRemain},
      {p.ReleaseCap(), e.releaseCap},     {p.OutFaderTarget(), e.outFaderTarget},
  };
  const char* names[] = {"ceilingLin", "gainLin", "invGain", "grCompFactor", "releaseStep", "releaseRemain",
                         "releaseCap", "outFaderTarget"};
  // Expected values that are NaN are skipped. 0 and 1 are compared exactly, and every other value
  // is compared within single-precision ULPs.
  for (size_t i = 0; i < std::size(checks); ++i)
  {
    const auto [got, want] = checks[i];
    if (std::isnan(want))
      continue;
    // 0 and 1 are exact; the rest are single-precision powers of ten and quotients.
    if (want == 0.0f || want == 1.0f)
      EXPECT_EQ(got, want) << names[i];
    else
      EXPECT_FLOAT_EQ(got, want) << names[i];
  }
}

TEST(QuendaleParams, DerivedValues)
{
  const std::vector<DerivedCase> cases = {
      {"defaults", {}, {0.94406086f, 1.0f, 1.0f, 1.0f, 0.01f, 0.99f, 1.1f, 1.0f}},
      {"Ceilingx2 doubles the ceiling in dB", {{kCeilingx2, 1}}, {.ceilingLin = 0.89125091f}},
      {"Ceiling -10", {{kCeiling, -10}}, {.ceilingLin = 0.31622776f}},
      {"Ceiling -10 x2", {{kCeiling, -10}, {kCeilingx2, 1}}, {.ceilingLin = 0.1f}},
      {"Ceilingx2 off again re-derives", {{kCeiling, -10}, {kCeilingx2, 1}, {kCeilingx2, 0}},
       {.ceilingLin = 0.31622776f}},
      {"Ceiling 0", {{kCeiling, 0}}, {.ceilingLin = 1.0f}},
      {"Gain 10", {{kGain, 10}}, {.gainLin = 3.1622777f, .invGain = 0.31622776f, .grCompFactor = 1.0f}},
      {"Gain 10, GR Comp", {{kGain, 10}, {kGRComp, 1}},
       {.gainLin = 3.1622777f, .invGain = 0.31622776f, .grCompFactor = 0.31622776f}},
      {"Gain 10 x2", {{kGain, 10}, {kGainx2, 1}}, {.gainLin = 10.0f, .invGain = 0.1f, .grCompFactor = 1.0f}},
      {"Gain 10 x2, GR Comp", {{kGRComp, 1}, {kGain, 10}, {kGainx2, 1}},
       {.gainLin = 10.0f, .invGain = 0.1f, .grCompFactor = 0.1f}},
      {"Gainx2 off again re-derives", {{kGain, 10}, {kGainx2, 1}, {kGainx2, 0}}, {.gainLin = 3.1622777f}},
      {"GR Comp off again", {{kGain, 10}, {kGRComp, 1}, {kGRComp, 0}}, {.grCompFactor = 1.0f}},
      {"Release 5, B shape", {{kABRelease, 1}}, {.releaseStep = 0.008f, .releaseRemain = 0.992f, .releaseCap = 1000.1f}},
      {"Release 10 in B shape", {{kABRelease, 1}, {kRelease, 10}},
       {.releaseStep = 0.004f, .releaseRemain = 0.996f, .releaseCap = 1000.1f}},
      {"back to A shape", {{kABRelease, 1}, {kRelease, 10}, {kABRelease, 0}},
       {.releaseStep = 0.005f, .releaseRemain = 0.995f, .releaseCap = 1.1f}},
      {"Release 1", {{kRelease, 1}}, {.releaseStep = 0.05f, .releaseRemain = 0.95f}},
      {"Release 1, B shape", {{kRelease, 1}, {kABRelease, 1}}, {.releaseStep = 0.04f, .releaseRemain = 0.96f}},
      {"Release 100", {{kRelease, 100}}, {.releaseStep = 0.0005f, .releaseRemain = 0.9995f}},
      {"Release 100, B shape", {{kABRelease, 1}, {kRelease, 100}}, {.releaseStep = 0.0004f, .releaseRemain = 0.9996f}},
      {"Out Fader -96", {{kOutFader, -96}}, {.outFaderTarget = 0.0f}},
      {"Out Fader -95.9", {{kOutFader, -95.9}}, {.outFaderTarget = 1.6032453e-5f}},
      {"Out Fader -6", {{kOutFader, -6}}, {.outFaderTarget = 0.50118723f}},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.name);
    PlugRig rig(44100.0);
    for (const auto& [idx, value] : c.changes)
      rig.Set(idx, value);
    ExpectDerived(rig.Probe(), c.expected);
  }
  PlugRig rig(44100.0);
  rig.Set(kABRelease, 1.0);
  // An exact comparison confirms the cap is the float nearest 1000.1.
  EXPECT_EQ(rig.Probe().ReleaseCap(), 1000.0999755859375f) << "the single-precision 1000.1, not 1000";
}

TEST(QuendaleParams, SwitchesFollowTheirValue)
{
  struct Switch
  {
    int index;
    // Each switch is read through a pointer to a probe member, so one loop covers all eight flags.
    bool (QuendaleProbe::*member)() const;
  };
  const Switch switches[] = {{kHPFIn, &QuendaleProbe::HPFIn},     {kISP, &QuendaleProbe::ISP},
                             {kBypass, &QuendaleProbe::Bypass},   {kStLink, &QuendaleProbe::StLink},
                             {kGRComp, &QuendaleProbe::GRComp},   {kDelta, &QuendaleProbe::Delta},
                             {kGainx2, &QuendaleProbe::Gainx2},   {kCeilingx2, &QuendaleProbe::Ceilingx2}};
  PlugRig rig(44100.0);
  const auto p = rig.Probe();
  for (const auto& s : switches)
    for (const double value : {1.0, 0.0, 1.0})
    {
      rig.Set(s.index, value);
      EXPECT_EQ((p.*s.member)(), value != 0.0) << rig.Plug().GetParam(s.index)->GetName();
    }
}

// "Dither" sets the generator's scale and shaping; its noise sequence carries on.
TEST(QuendaleParams, DitherModes)
{
  const struct
  {
    int mode;
    uint32_t scale;
    bool shaped;
  } modes[] = {{0, 32768, false}, {1, 32768, false}, {2, 32768, true}, {3, 8388608, false}, {4, 8388608, true}};
  PlugRig rig(44100.0);
  const auto p = rig.Probe();
  for (const auto& m : modes)
  {
    rig.Set(kDither, m.mode);
    EXPECT_EQ(p.DitherMode(), m.mode);
    EXPECT_EQ(p.DitherScale(), m.scale) << m.mode;
    EXPECT_EQ(p.DitherShaped(), m.shaped) << m.mode;
  }

  rig.Set(kDither, 2);
  rig.Render({std::vector<float>(100, 0.001f), std::vector<float>(100, 0.001f)});
  const uint32_t counter = p.DitherCounter();
  // 100 frames on two channels draw 200 noise values.
  EXPECT_EQ(counter, 200u) << "two noise values per frame while dither is on";
  rig.Set(kDither, 3);
  EXPECT_EQ(p.DitherCounter(), counter);
  EXPECT_EQ(p.DitherScale(), 8388608u);
  EXPECT_FALSE(p.DitherShaped());
  rig.Set(kDither, 0);
  rig.Render({std::vector<float>(100, 0.001f), std::vector<float>(100, 0.001f)});
  EXPECT_EQ(p.DitherCounter(), counter) << "the generator does not run while dither is off";
}

// Changes of "HPF freq" only raise a request; the end of the next block retunes the filter once, to
// the last value, with the window of its set-up.
TEST(QuendaleParams, HPFFreqRetunesAtTheNextBlockEndToTheLastValue)
{
  PlugRig rig(44100.0);
  const auto p = rig.Probe();
  rig.Render({{}, {}});
  ASSERT_FALSE(p.HPFFreqChanged());
  const auto kernelBefore = p.HPFilterKernel();

  for (int i = 1; i <= 10; ++i)
    rig.Set(kHPFFreq, 20.0 + 10.0 * i);
  EXPECT_EQ(p.HPFFreq(), 120.0f);
  EXPECT_TRUE(p.HPFFreqChanged());
  EXPECT_EQ(p.HPFilterKernel(), kernelBefore) << "no filter design on the parameter's thread";

  rig.Render({std::vector<float>(64), std::vector<float>(64)});
  EXPECT_FALSE(p.HPFFreqChanged());
  FFTFIRFilter last, secondLast;
  for (auto* f : {&last, &secondLast})
    f->SetUpFilter(16384, 20.0f, 44100.0f);
  last.SetFilterFreq(120.0f);
  secondLast.SetFilterFreq(110.0f);
  EXPECT_EQ(p.HPFilterKernel(), QuendaleProbe::KernelOf(last));
  EXPECT_NE(p.HPFilterKernel(), QuendaleProbe::KernelOf(secondLast));
  EXPECT_EQ(p.HPFilterSize(), 16384) << "a retune keeps the size";
}

// An index outside 0 to 14 changes nothing.
TEST(QuendaleParams, OutOfRangeIndexChangesNothing)
{
  PlugRig rig(44100.0);
  rig.Set(kGain, 4.0);
  const auto p = rig.Probe();
  auto snapshot = [&p] {
    // The snapshot covers every derived value and flag, so a change made through a bad index would
    // show up in at least one of them.
    return std::vector<float>{p.CeilingLin(),    p.GainLin(),       p.InvGain(),       p.GRCompFactor(),
                              p.ReleaseStep(),   p.ReleaseRemain(), p.ReleaseCap(),    p.OutFaderTarget(),
                              p.HPFFreq(),       p.Release(),       float(p.DitherMode()),
                              float(p.HPFIn()),  float(p.ISP()),    float(p.Bypass()), float(p.StLink()),
                              float(p.GRComp()), float(p.Delta()),  float(p.Gainx2()), float(p.Ceilingx2()),
                              float(p.HPFFreqChanged()), float(p.LatencyChanged())};
  };
  const auto before = snapshot();
  // The indices 15 and -1 sit just past each end of the valid range.
  rig.Plug().OnParamChange(15);
  rig.Plug().OnParamChange(-1);
  EXPECT_EQ(snapshot(), before);
}

// A state restore stores all values before the first handler, so each group ends up derived from
// the whole restored set ("GR Comp" before "Gainx2", "Ceiling" before "Ceilingx2").
TEST(QuendaleParams, RestoreDerivesFromTheWholeSet)
{
  PlugRig rig(44100.0);
  // The values are in index order and are laid out in the same 8-byte-per-value format as
  // SerializeState. They include Ceiling -10 with Ceilingx2, Gain 10 with Gainx2 and GR Comp,
  // Release 10 in B shape, Dither 4 and Out Fader -96.
  std::vector<double> values = {0, 100, -10, 10, 10, 1, 4, 0, 0, 1, 0, 1, 1, 1, -96};
  iplug::IByteChunk chunk;
  for (double v : values)
    chunk.PutDouble(v);
  rig.Plug().RestoreState(chunk);
  const auto p = rig.Probe();
  // The expected results are ceiling 10^(-20/20) = 0.1, gain 10^(20/20) = 10 with inverse 0.1, GR
  // Comp factor 0.1, step 0.04 / 10 = 0.004, cap 1000.1 and fader 0.
  ExpectDerived(p, {0.1f, 10.0f, 0.1f, 0.1f, 0.004f, 0.996f, 1000.1f, 0.0f});
  EXPECT_FALSE(p.HPFIn());
  // With HPF turned off the latency changes, so the restore must flag it.
  EXPECT_TRUE(p.LatencyChanged());
  EXPECT_EQ(p.HPFFreq(), 100.0f);
  // Restoring a new HPF freq only raises the retune request, just as a host change does.
  EXPECT_TRUE(p.HPFFreqChanged());
  EXPECT_TRUE(p.ISP());
  EXPECT_EQ(p.DitherMode(), 4);
  EXPECT_EQ(p.DitherScale(), 8388608u);
  EXPECT_TRUE(p.DitherShaped());
  EXPECT_FALSE(p.StLink());
}

} // namespace

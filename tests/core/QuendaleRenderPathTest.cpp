// The plug-in's render path, however it is arranged for speed, against the straightforward per-frame
// form of the chain (ReferenceChain): bit for bit, over long runs of loud material in every mode, at
// the three sample-rate tiers, with parameter changes between blocks of varying sizes.

#include "PlugRig.h"
#include "ReferenceChain.h"
#include "TestSignals.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <sstream>
#include <string>

namespace
{

// Music-like material in stretches of a quarter second: loud noise and tones (mostly limited), quiet
// tones (requantised by the dither), silence, a constant (no zero crossings: segments end by length),
// values below the smallest normal float, and clicks.
std::vector<float> Material(double rate, double seconds, uint32_t seed)
{
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> uniform(-1.0f, 1.0f);
  const auto frames = static_cast<size_t>(rate * seconds);
  const auto stretch = static_cast<size_t>(rate / 4);
  std::vector<float> x(frames);
  float low = 0.0f;
  for (size_t start = 0; start < frames; start += stretch)
  {
    const size_t end = std::min(frames, start + stretch);
    const int kind = std::uniform_int_distribution<int>(0, 9)(rng);
    const float level = 0.5f + 3.5f * std::fabs(uniform(rng));
    const double f = 40.0 + 3000.0 * std::fabs(uniform(rng));
    for (size_t i = start; i < end; ++i)
    {
      const double t = static_cast<double>(i) / rate;
      low = 0.95f * low + 0.05f * uniform(rng);
      float v = 0.0f;
      switch (kind)
      {
      case 0:
      case 1:
      case 2:
        v = level * (3.0f * low + 0.3f * uniform(rng));
        break;
      case 3:
      case 4:
        v = level * static_cast<float>(0.6 * std::sin(6.283185307179586 * 55.0 * t) +
                                       0.4 * std::sin(6.283185307179586 * f * t));
        break;
      case 5:
        v = 0.004f * static_cast<float>(std::sin(6.283185307179586 * f * t)) + 0.001f * uniform(rng);
        break;
      case 6:
        v = 0.0f;
        break;
      case 7:
        v = 0.3f * level;
        break;
      case 8:
        v = 1e-39f * uniform(rng);
        break;
      default:
        v = (i - start) % 997 == 0 ? level * 2.0f : 0.01f * uniform(rng);
        break;
      }
      x[i] = v;
    }
  }
  return x;
}

bool SameOrBothNaN(float a, float b) { return SameBits(a, b) || (std::isnan(a) && std::isnan(b)); }

struct PathCase
{
  const char* name;
  double rate;
  int channels;
  bool hpfIn;
  bool isp;
  double seconds;
  bool switchModes; // "HPF in" and "ISP" change between blocks as well
  std::vector<std::pair<int, double>> start = {}; // further settings from the start
  int block = 0;                                  // every block this long; 0: of random lengths
  bool badSamples = false; // single samples that are not finite or lie near or far beyond the input bound
};

std::ostream& operator<<(std::ostream& os, const PathCase& c) { return os << c.name; }

class QuendaleRenderPath : public testing::TestWithParam<PathCase>
{
};

// A parameter moved between blocks, to a value drawn from its range.
void MoveParameter(PlugRig& rig, std::mt19937& rng, bool switchModes)
{
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  const int automated[] = {kGain,   kCeiling,   kRelease,   kDither,   kBypass,  kStLink, kGRComp, kDelta,
                           kGainx2, kCeilingx2, kABRelease, kOutFader, kHPFFreq, kHPFIn,  kISP};
  const int count = switchModes ? 15 : 13;
  const int param = automated[std::uniform_int_distribution<int>(0, count - 1)(rng)];
  double value = 0.0;
  switch (param)
  {
  case kGain:
    value = 10.0 * unit(rng);
    break;
  case kCeiling:
    value = -10.0 * unit(rng);
    break;
  case kRelease:
    value = 1.0 + 99.0 * unit(rng) * unit(rng);
    break;
  case kDither:
    value = std::uniform_int_distribution<int>(0, 4)(rng);
    break;
  case kOutFader:
    value = unit(rng) < 0.2 ? -96.0 : -30.0 * unit(rng);
    break;
  case kHPFFreq:
    value = 15.0 + 135.0 * unit(rng);
    break;
  case kBypass:
  case kDelta:
    value = unit(rng) < 0.3 ? 1.0 : 0.0;
    break;
  default:
    value = unit(rng) < 0.5 ? 1.0 : 0.0;
    break;
  }
  rig.Set(param, value);
}

TEST_P(QuendaleRenderPath, MatchesThePerFrameChainBitForBit)
{
  const PathCase& c = GetParam();
  std::vector<std::pair<int, double>> start = {
      {kHPFIn, c.hpfIn ? 1.0 : 0.0}, {kISP, c.isp ? 1.0 : 0.0}, {kGain, 4.0}};
  start.insert(start.end(), c.start.begin(), c.start.end());
  PlugRig rig(c.rate, start);
  ReferenceChain reference;
  reference.Reset(static_cast<float>(c.rate), ReferenceChain::Settings::Of(rig.Probe()));

  const uint32_t seed = static_cast<uint32_t>(c.rate) + static_cast<uint32_t>(c.channels) * 7u +
                        (c.hpfIn ? 1u : 0u) + (c.isp ? 2u : 0u) + (c.switchModes ? 4u : 0u);
  std::vector<std::vector<float>> input;
  for (int ch = 0; ch < c.channels; ++ch)
    input.push_back(Material(c.rate, c.seconds, seed * 31u + static_cast<uint32_t>(ch)));
  const int total = static_cast<int>(input[0].size());
  if (c.badSamples)
  {
    const float bad[] = {std::numeric_limits<float>::quiet_NaN(),
                         std::numeric_limits<float>::infinity(),
                         -std::numeric_limits<float>::infinity(),
                         3e38f,
                         -3e38f,
                         1e37f,
                         1048576.125f,
                         -1048575.875f,
                         1048576.0f};
    std::mt19937 where(seed + 1u);
    for (const float v : bad)
      input[where() % input.size()][where() % static_cast<uint32_t>(total)] = v;
  }

  std::mt19937 rng(seed);
  const int blockSizes[] = {1, 7, 37, 64, 100, 256, 333, 512, 512, 512, 1024, 2048, 4096};
  int hostBlockSize = 512; // the wrapper's until a larger block arrives
  std::vector<float> plugOut[2], refOut[2];
  int block = 0;
  for (int start = 0; start < total; ++block)
  {
    if (block > 0 && std::uniform_real_distribution<double>(0.0, 1.0)(rng) < 0.3)
      MoveParameter(rig, rng, c.switchModes);
    const int n = std::min(
        total - start, c.block > 0 ? c.block : blockSizes[std::uniform_int_distribution<int>(0, 12)(rng)]);
    const ReferenceChain::Settings settings = ReferenceChain::Settings::Of(rig.Probe());
    if (n > hostBlockSize)
    {
      hostBlockSize = n; // the wrapper resets the plug-in for the larger block
      reference.Reset(static_cast<float>(c.rate), settings);
    }

    const float* in[2] = {input[0].data() + start, input[c.channels - 1].data() + start};
    for (int ch = 0; ch < 2; ++ch)
    {
      plugOut[ch].assign(static_cast<size_t>(n), 0.0f);
      refOut[ch].assign(static_cast<size_t>(n), 0.0f);
    }
    float* plugPtrs[2] = {plugOut[0].data(), plugOut[1].data()};
    rig.RenderRaw(in, plugPtrs, c.channels, n);
    reference.Render(in[0], in[1], refOut[0].data(), c.channels == 2 ? refOut[1].data() : refOut[0].data(), n,
                     settings);

    for (int ch = 0; ch < c.channels; ++ch)
      for (int i = 0; i < n; ++i)
        if (!SameOrBothNaN(plugOut[ch][static_cast<size_t>(i)], refOut[ch][static_cast<size_t>(i)]))
        {
          std::ostringstream where;
          where << "channel " << ch << ", frame " << start + i << " (block " << block << " of " << n
                << " frames): " << plugOut[ch][static_cast<size_t>(i)] << " instead of "
                << refOut[ch][static_cast<size_t>(i)] << "; HPF in " << settings.hpfIn << ", ISP "
                << settings.isp << ", dither " << settings.ditherMode << ", delta " << settings.delta
                << ", bypass " << settings.bypass << ", link " << settings.link;
          FAIL() << where.str();
        }
    const QuendaleProbe p = rig.Probe();
    ASSERT_EQ(p.Latency(), reference.Latency()) << "block " << block;
    for (int ch = 0; ch < 2; ++ch)
    {
      ASSERT_TRUE(SameBits(ch == 0 ? p.AttnMeterL() : p.AttnMeterR(), reference.AttnMeter(ch)))
          << "block " << block;
      ASSERT_TRUE(SameBits(ch == 0 ? p.PeakHoldL() : p.PeakHoldR(), reference.PeakHold(ch)))
          << "block " << block;
      ASSERT_EQ(ch == 0 ? p.PeakHoldCountL() : p.PeakHoldCountR(), reference.PeakHoldCount(ch))
          << "block " << block;
      ASSERT_TRUE(SameBits(ch == 0 ? p.MaxCaptureL() : p.MaxCaptureR(), reference.MaxCapture(ch)))
          << "block " << block;
    }
    start += n;
  }
}

// A host may render before it initialises the plug-in (or after an initialisation failed): the chain
// then runs with the blocks as constructed and a look-ahead of one frame, where every frame ends a
// segment. It renders as the per-frame chain does there too.
TEST(QuendaleRenderPathBeforeReset, MatchesThePerFrameChainBitForBit)
{
  for (const bool isp : {false, true})
  {
    std::unique_ptr<Quendale> plug(static_cast<Quendale*>(iplug::MakePlug(iplug::InstanceInfo())));
    plug->SetParameterFromHost(kISP, isp ? 1.0 : 0.0);
    plug->SetParameterFromHost(kGain, plug->GetParam(kGain)->ToNormalized(6.0));
    ReferenceChain reference;
    reference.AsConstructed();
    const auto input = Material(44100.0, 1.0, isp ? 5u : 6u);
    std::mt19937 rng(3);
    std::vector<float> plugOut, refOut;
    for (int start = 0; start < static_cast<int>(input.size());)
    {
      // Blocks no longer than the platform's first block size, which would reset the plug-in.
      const int n =
          std::min(static_cast<int>(input.size()) - start, std::uniform_int_distribution<int>(1, 512)(rng));
      const ReferenceChain::Settings settings = ReferenceChain::Settings::Of(QuendaleProbe(*plug));
      plugOut.assign(static_cast<size_t>(n), 0.0f);
      refOut.assign(static_cast<size_t>(n), 0.0f);
      const float* in[2] = {input.data() + start, input.data() + start};
      float* out[2] = {plugOut.data(), plugOut.data()};
      plug->RenderAudio(in, out, 1, n);
      reference.Render(in[0], in[0], refOut.data(), refOut.data(), n, settings);
      for (int i = 0; i < n; ++i)
        ASSERT_TRUE(SameOrBothNaN(plugOut[static_cast<size_t>(i)], refOut[static_cast<size_t>(i)]))
            << "ISP " << isp << ", frame " << start + i << ": " << plugOut[static_cast<size_t>(i)]
            << " instead of " << refOut[static_cast<size_t>(i)];
      start += n;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Modes, QuendaleRenderPath,
    testing::Values(PathCase{"HPFIn_SamplePeak_44k", 44100.0, 2, true, false, 8.0, false},
                    PathCase{"HPFOut_SamplePeak_44k", 44100.0, 2, false, false, 8.0, false},
                    PathCase{"HPFOut_ISP_44k", 44100.0, 2, false, true, 8.0, false},
                    PathCase{"HPFIn_ISP_44k", 44100.0, 2, true, true, 8.0, false},
                    PathCase{"Switching_44k", 44100.0, 2, true, false, 12.0, true},
                    PathCase{"Mono_44k", 44100.0, 1, true, true, 3.0, true},
                    // The fader at silence: its running gain ends each block near 0, where flush-to-zero
                    // leaves a -0 that the next block's first step turns into +0.
                    PathCase{"FaderAtSilence_44k",
                             44100.0,
                             2,
                             false,
                             true,
                             3.0,
                             false,
                             {{kOutFader, -96.0}, {kGain, 10.0}, {kGRComp, 1.0}},
                             37},
                    PathCase{"HPFIn_SamplePeak_96k", 96000.0, 2, true, false, 4.0, false},
                    PathCase{"HPFOut_SamplePeak_96k", 96000.0, 2, false, false, 4.0, false},
                    PathCase{"HPFOut_ISP_96k", 96000.0, 2, false, true, 4.0, false},
                    PathCase{"HPFIn_ISP_96k", 96000.0, 2, true, true, 4.0, false},
                    PathCase{"Switching_96k", 96000.0, 2, false, true, 6.0, true},
                    PathCase{"HPFIn_SamplePeak_192k", 192000.0, 2, true, false, 3.0, false},
                    PathCase{"HPFOut_SamplePeak_192k", 192000.0, 2, false, false, 3.0, false},
                    PathCase{"HPFOut_ISP_192k", 192000.0, 2, false, true, 3.0, false},
                    PathCase{"HPFIn_ISP_192k", 192000.0, 2, true, true, 3.0, false},
                    PathCase{"Switching_192k", 192000.0, 2, true, true, 4.0, true},
                    PathCase{"BadSamples_44k", 44100.0, 2, true, false, 8.0, true, {}, 0, true},
                    PathCase{"BadSamplesMono_96k", 96000.0, 1, false, true, 4.0, true, {}, 0, true}),
    [](const testing::TestParamInfo<PathCase>& info) { return std::string(info.param.name); });

} // namespace

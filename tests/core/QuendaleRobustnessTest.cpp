#include "PlugRig.h"
#include "TestSignals.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

namespace
{

struct BadCase
{
  const char* name;
  float value;
  bool hpfIn;
  bool isp;
};

class QuendaleBadInput : public testing::TestWithParam<BadCase>
{
};

// One block of bad samples (not a number, infinite or huge) in the left input of quiet material
// never leaves the plug-in stuck: once the bad samples have left the high-pass filter (up to three
// half-size blocks after the last bad sample), the interpolation delay and the look-ahead, the output
// is finite; a gain driven down by them (huge finite ones: the chain takes the others as silence)
// only rises again, back to 1.0, and then the output is exactly that of a twin instance that never
// saw them.
TEST_P(QuendaleBadInput, RecoversWithinABoundedTime)
{
  const BadCase& c = GetParam();
  constexpr double kRate = 44100.0;
  constexpr int kBlock = 512;
  const size_t badStart = 44100, badEnd = badStart + kBlock;
  PlugRig victim(kRate, {{kHPFIn, c.hpfIn ? 1.0 : 0.0}}), twin(kRate, {{kHPFIn, c.hpfIn ? 1.0 : 0.0}});
  for (PlugRig* rig : {&victim, &twin})
    rig->Set(kISP, c.isp ? 1.0 : 0.0);
  const auto p = victim.Probe();
  const size_t bound = static_cast<size_t>((c.hpfIn ? 3 * p.HPFSize() / 2 : 0) + 192 / p.Oversampling() + p.LookaheadLen());

  const size_t n = badEnd + bound + static_cast<size_t>(3.0 * kRate);
  auto quiet = Sine(n, 997.0, kRate, 0.2f);
  const auto tone = Sine(n, 3001.0, kRate, 0.1f);
  for (size_t i = 0; i < n; ++i)
    quiet[i] += tone[i];
  auto bad = quiet;
  for (size_t i = badStart; i < badEnd; ++i)
    bad[i] = (i % 2 ? -1.0f : 1.0f) * c.value;

  std::vector<float> out, twinOut;
  float lowest = 1.0f, previousGain = 0.0f;
  for (size_t start = 0; start < n; start += kBlock)
  {
    const size_t len = std::min<size_t>(kBlock, n - start);
    auto slice = [&](const std::vector<float>& x) {
      return std::vector<float>(x.begin() + static_cast<long>(start), x.begin() + static_cast<long>(start + len));
    };
    const auto o = victim.Render({slice(bad), slice(quiet)});
    const auto tw = twin.Render({slice(quiet), slice(quiet)});
    out.insert(out.end(), o[0].begin(), o[0].end());
    twinOut.insert(twinOut.end(), tw[0].begin(), tw[0].end());
    for (size_t i = 0; i < len; ++i)
    {
      if (start + i >= badEnd + bound)
      {
        ASSERT_TRUE(std::isfinite(o[0][i]) && std::isfinite(o[1][i])) << "frame " << start + i;
      }
    }
    if (start >= badEnd + bound)
    {
      EXPECT_GE(p.LimGainL(), previousGain) << "the gain only recovers, frame " << start;
      previousGain = p.LimGainL();
    }
    lowest = std::fmin(lowest, p.LimGainL());
  }
  EXPECT_EQ(p.LimGainL(), 1.0f);
  const size_t compareFrom = n - static_cast<size_t>(kRate);
  for (size_t t = compareFrom; t < n; ++t)
    ASSERT_EQ(out[t], twinOut[t]) << "frame " << t;
  if (std::isfinite(c.value) && !c.hpfIn && !c.isp)
  {
    EXPECT_LT(lowest, 0.05f) << "huge samples drive the gain down";
  }
}

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

INSTANTIATE_TEST_SUITE_P(Cases, QuendaleBadInput,
                         testing::Values(BadCase{"NaNHPF", kNaN, true, false}, BadCase{"InfHPF", kInf, true, false},
                                         BadCase{"HugeHPF", 1e30f, true, false}, BadCase{"NaN", kNaN, false, false},
                                         BadCase{"Inf", kInf, false, false}, BadCase{"Huge", 1e30f, false, false},
                                         BadCase{"NaNISP", kNaN, false, true}, BadCase{"InfISP", kInf, false, true},
                                         BadCase{"HugeISP", 1e30f, false, true}),
                         [](const testing::TestParamInfo<BadCase>& info) { return std::string(info.param.name); });

struct ModeCase
{
  const char* name;
  std::vector<std::pair<int, double>> settings;
  bool samplePeakOut; // the limiter's output as it leaves the look-ahead: held under the ceiling
};

struct Layout
{
  double rate;
  int channels;
};

std::ostream& operator<<(std::ostream& os, const ModeCase& c) { return os << c.name; }
std::ostream& operator<<(std::ostream& os, const Layout& l)
{
  return os << l.rate << " Hz, " << l.channels << " ch";
}

class QuendaleOneBadSample : public testing::TestWithParam<std::tuple<ModeCase, Layout>>
{
};

// One bad sample in the left channel of loud noise stays one sample: the chain takes a sample that is
// not finite as 0 and a finite one beyond the bound as the bound, and nothing else changes. So the
// output equals, bit for bit, that of the same input with the sample so replaced; every output sample
// is finite, in "Bypass" too; and where the limiter's output is heard unchanged it stays under the
// ceiling. Driven through the audio callback itself, whose samples are doubles: a value beyond float's
// range can arrive there.
TEST_P(QuendaleOneBadSample, IsTakenAsSilenceOrTheBound)
{
  const ModeCase& mode = std::get<0>(GetParam());
  const Layout& layout = std::get<1>(GetParam());
  constexpr double kBound = 1048576.0; // 2^20, +120 dBFS
  constexpr double kInf = std::numeric_limits<double>::infinity();
  constexpr int kBlock = 512;
  constexpr size_t kAt = 1000;
  const double seconds = layout.rate < 88200.0 ? 2.0 : 1.0; // long enough for the sample to leave
  const auto frames = static_cast<size_t>(layout.rate * seconds);
  std::vector<std::pair<int, double>> settings = {{kCeiling, -1.0}};
  settings.insert(settings.end(), mode.settings.begin(), mode.settings.end());

  // Renders the noise with one sample of the left channel replaced.
  std::vector<std::vector<double>> input;
  for (int ch = 0; ch < layout.channels; ++ch)
  {
    const auto noise = Noise(frames, 1.0f, 7u + static_cast<uint32_t>(ch));
    input.emplace_back(noise.begin(), noise.end());
  }
  float ceiling = 0.0f;
  auto render = [&](double bad)
  {
    PlugRig rig(layout.rate, settings);
    ceiling = rig.Probe().CeilingLin();
    std::vector<std::vector<double>> in = input, out(2, std::vector<double>(frames));
    in[0][kAt] = bad;
    // A render call of no frames makes the channel layout known before the first block.
    float none = 0.0f;
    const float* noIn[2] = {&none, &none};
    float* noOut[2] = {&none, &none};
    rig.RenderRaw(noIn, noOut, layout.channels, 0);
    for (size_t start = 0; start < frames; start += kBlock)
    {
      const int n = static_cast<int>(std::min<size_t>(kBlock, frames - start));
      double* inPtrs[2] = {in[0].data() + start, in[static_cast<size_t>(layout.channels - 1)].data() + start};
      double* outPtrs[2] = {out[0].data() + start, out[1].data() + start};
      rig.Plug().ProcessBlock(inPtrs, outPtrs, n);
    }
    out.resize(static_cast<size_t>(layout.channels));
    return out;
  };

  const auto silence = render(0.0), top = render(kBound), bottom = render(-kBound);
  const struct
  {
    const char* name;
    double value;
    const std::vector<std::vector<double>>* as; // the output it must give, or null
  } cases[] = {
      {"NaN", std::numeric_limits<double>::quiet_NaN(), &silence},
      {"+inf", kInf, &silence},
      {"-inf", -kInf, &silence},
      {"3e38", 3e38, &top},
      {"-3e38", -3e38, &bottom},
      {"1e37", 1e37, &top},
      {"1e300", 1e300, &top},
      {"just beyond the bound", std::nextafter(kBound, kInf), &top},
      {"just within the bound", std::nextafter(kBound, 0.0), nullptr},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.name);
    const auto out = render(c.value);
    for (size_t ch = 0; ch < out.size(); ++ch)
      for (size_t t = 0; t < frames; ++t)
      {
        const double y = out[ch][t];
        ASSERT_TRUE(std::isfinite(y)) << "channel " << ch << ", frame " << t;
        if (mode.samplePeakOut)
        {
          ASSERT_LE(std::fabs(y), ceiling * (1.0f + 1e-6f)) << "channel " << ch << ", frame " << t;
        }
        if (c.as)
        {
          ASSERT_EQ(std::bit_cast<uint64_t>(y), std::bit_cast<uint64_t>((*c.as)[ch][t]))
              << "channel " << ch << ", frame " << t << ": " << y << " instead of " << (*c.as)[ch][t];
        }
      }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, QuendaleOneBadSample,
    testing::Combine(
        testing::Values(ModeCase{"Defaults", {}, true}, ModeCase{"HPFOutSamplePeak", {{kHPFIn, 0.0}}, true},
                        ModeCase{"HPFOutISP", {{kHPFIn, 0.0}, {kISP, 1.0}}, false},
                        ModeCase{"HPFInISP", {{kISP, 1.0}}, false}, ModeCase{"Delta", {{kDelta, 1.0}}, false},
                        ModeCase{"Bypass", {{kBypass, 1.0}}, false}),
        testing::Values(Layout{44100.0, 2}, Layout{44100.0, 1}, Layout{96000.0, 2}, Layout{192000.0, 2})),
    [](const testing::TestParamInfo<std::tuple<ModeCase, Layout>>& info)
    {
      const Layout& layout = std::get<1>(info.param);
      return std::string(std::get<0>(info.param).name) + "_" +
             std::to_string(static_cast<int>(layout.rate / 1000.0)) + "k" +
             (layout.channels == 1 ? "_Mono" : "");
    });

} // namespace

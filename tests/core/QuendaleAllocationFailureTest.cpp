// Allocation failures at every allocation of the operations that allocate: construction, the first
// initialisation, sample-rate changes, a reset on the audio thread when the block grows, and the
// dry delay's growth at a block end. After each failure the instance must process safely (no
// access beyond a buffer, which the sanitizer build watches, and finite output), take every
// parameter, and come back to exactly the output of a fresh instance after one successful reset.

#include "TestSignals.h"

#include "aax/AAX_VController.h"
#include "aax/CACFUnknown.h"
#include "core/QuendaleParams.h"
#include "iplug/IPlugAAX.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <new>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace
{

constexpr int kBlock = 512;
constexpr int kMostFrames = 128 * kBlock;

using Channels = std::vector<std::vector<float>>;

// One instance as a host holds it: made by the module's create procedure, initialised through its
// controller, driven through the render call with caller-owned 32-bit buffers.
class HostedInstance
{
public:
  HostedInstance()
      : mController(44100.0, AAX_eStemFormat_Stereo, AAX_eStemFormat_Stereo),
        mEffect(iplug::IPlugAAX::Create()), mInput{Noise(kMostFrames, 1.5f, 3), Noise(kMostFrames, 1.5f, 4)},
        mOutput(2, std::vector<float>(kMostFrames))
  {
  }
  ~HostedInstance()
  {
    mEffect->Uninitialize();
    mEffect->Release();
  }

  HostedInstance(const HostedInstance&) = delete;
  HostedInstance& operator=(const HostedInstance&) = delete;

  iplug::IPlugAAX& Plug() { return *dynamic_cast<iplug::IPlugAAX*>(mEffect); }

  AAX_Result Initialize(double sampleRate)
  {
    mController.SetSampleRate(sampleRate);
    return mEffect->Initialize(&mController);
  }

  // Every parameter set once to its default, as a host does after initialising.
  void SetDefaults()
  {
    for (int i = 0; i < kNumParams; ++i)
      Plug().SetParameterFromHost(i, Plug().GetParam(i)->GetDefault(true));
  }

  // Renders frames (at most kMostFrames) of loud stereo noise, so that the limiter works, in calls of
  // blockSize frames, into buffers made beforehand: nothing here allocates but the plug-in.
  void RenderInPlace(int frames, int blockSize = kBlock)
  {
    for (int start = 0; start < frames; start += blockSize)
    {
      const float* in[2] = {mInput[0].data() + start, mInput[1].data() + start};
      float* out[2] = {mOutput[0].data() + start, mOutput[1].data() + start};
      Plug().RenderAudio(in, out, 2, std::min(blockSize, frames - start));
    }
  }

  // The same, answering the output.
  Channels Render(int frames, int blockSize = kBlock)
  {
    RenderInPlace(frames, blockSize);
    Channels output;
    for (const auto& channel : mOutput)
      output.emplace_back(channel.begin(), channel.begin() + frames);
    return output;
  }

private:
  AAX_VController mController;
  AAX_IEffectParameters* mEffect;
  Channels mInput;
  Channels mOutput;
};

void ExpectFinite(const Channels& output, const std::string& where)
{
  for (const auto& channel : output)
    for (size_t t = 0; t < channel.size(); ++t)
      ASSERT_TRUE(std::isfinite(channel[t])) << where << ", frame " << t;
}

// Every parameter to its top, its bottom and back to its default through the host's change path,
// one block rendered after each move: every derived value, the high-pass retune and the latency
// update run on what the failure left. The fader's moves (0 dB to -96 dB and back, over blocks of a
// power of two) bring its gain back to exactly 1.
void ExerciseEveryParameter(HostedInstance& instance)
{
  ExpectFinite(instance.Render(2 * kBlock), "first blocks");
  for (int i = 0; i < kNumParams; ++i)
  {
    const auto* param = instance.Plug().GetParam(i);
    for (const double normalized : {1.0, 0.0, param->GetDefault(true)})
    {
      instance.Plug().SetParameterFromHost(i, normalized);
      ExpectFinite(instance.Render(kBlock),
                   std::string(param->GetName()) + " at " + std::to_string(normalized));
    }
  }
}

// Frames enough for the signal to pass the whole latency at the rate, with some to spare.
int ComparedFrames(double sampleRate) { return sampleRate >= 176400.0 ? 128 * kBlock : 40 * kBlock; }

// The output of an instance that never failed: initialised at the rate, every parameter set.
Channels FreshOutput(double sampleRate)
{
  HostedInstance fresh;
  EXPECT_EQ(fresh.Initialize(sampleRate), AAX_SUCCESS);
  fresh.SetDefaults();
  return fresh.Render(ComparedFrames(sampleRate));
}

struct FailingOperation
{
  const char* name;
  // Brings a new instance to where the operation starts.
  std::function<void(HostedInstance&)> setUp;
  // The operation under test. Answers its result when it returns one (AAX_SUCCESS otherwise).
  std::function<AAX_Result(HostedInstance&)> run;
  double rateAfter; // the rate of the successful reset that follows
};

void PrintTo(const FailingOperation& op, std::ostream* os) { *os << op.name; }

// A set-up: initialised at the rate as a host does, every parameter set, a few blocks rendered.
std::function<void(HostedInstance&)> RunningAt(double sampleRate,
                                               std::vector<std::pair<int, double>> settings = {})
{
  return [=](HostedInstance& instance)
  {
    for (const auto& [paramIdx, normalized] : settings)
      instance.Plug().SetParameterFromHost(paramIdx, normalized);
    ASSERT_EQ(instance.Initialize(sampleRate), AAX_SUCCESS);
    if (settings.empty())
      instance.SetDefaults();
    instance.RenderInPlace(4 * kBlock);
  };
}

class QuendaleAllocationFailure : public testing::TestWithParam<FailingOperation>
{
};

TEST_P(QuendaleAllocationFailure, EveryFailureLeavesAnInstanceThatRecovers)
{
  const FailingOperation& op = GetParam();
  const Channels expected = FreshOutput(op.rateAfter);
  size_t n = 1;
  for (;; ++n)
  {
    SCOPED_TRACE("allocation " + std::to_string(n));
    HostedInstance instance;
    ASSERT_NO_FATAL_FAILURE(op.setUp(instance));
    bool threw = false;
    AAX_Result result = AAX_SUCCESS;
    bool failed = false;
    {
      FailNthAllocation fail(n);
      try
      {
        result = op.run(instance);
      }
      catch (const std::bad_alloc&)
      {
        threw = true;
      }
      failed = fail.Failed();
    }
    if (!failed)
    {
      EXPECT_FALSE(threw);
      EXPECT_EQ(result, AAX_SUCCESS);
      break;
    }
    EXPECT_TRUE(threw || result != AAX_SUCCESS) << "a failure reported as success";

    ExerciseEveryParameter(instance);
    ASSERT_EQ(instance.Initialize(op.rateAfter), AAX_SUCCESS);
    instance.SetDefaults();
    const Channels output = instance.Render(ComparedFrames(op.rateAfter));
    for (size_t c = 0; c < 2; ++c)
      for (size_t t = 0; t < output[c].size(); ++t)
        ASSERT_TRUE(SameBits(output[c][t], expected[c][t])) << "channel " << c << ", frame " << t;
  }
  EXPECT_GT(n, 1u) << "the operation allocates";
}

INSTANTIATE_TEST_SUITE_P(
    Operations, QuendaleAllocationFailure,
    testing::Values(
        FailingOperation{"FirstInitialisation", [](HostedInstance&) {},
                         [](HostedInstance& instance) { return instance.Initialize(44100.0); }, 44100.0},
        FailingOperation{"RateUp", RunningAt(44100.0),
                         [](HostedInstance& instance) { return instance.Initialize(192000.0); }, 192000.0},
        FailingOperation{"RateDown", RunningAt(192000.0),
                         [](HostedInstance& instance) { return instance.Initialize(44100.0); }, 44100.0},
        FailingOperation{"BlockGrowth", RunningAt(48000.0),
                         [](HostedInstance& instance)
                         {
                           instance.RenderInPlace(2048, 2048);
                           return AAX_SUCCESS;
                         },
                         48000.0},
        // First set up without the high-pass filter, so that switching it in grows the dry delay at
        // the block end, on the audio thread.
        FailingOperation{"DryDelayGrowth", RunningAt(96000.0, {{kHPFIn, 0.0}}),
                         [](HostedInstance& instance)
                         {
                           instance.Plug().SetParameterFromHost(kHPFIn, 1.0);
                           instance.RenderInPlace(kBlock);
                           return AAX_SUCCESS;
                         },
                         96000.0}),
    [](const testing::TestParamInfo<FailingOperation>& info) { return std::string(info.param.name); });

// A failed construction hands the host no instance and leaves no object behind.
TEST(QuendaleAllocationFailure, ConstructionFailsWholly)
{
  const std::int32_t before = CACFUnknown::NumActiveObjects();
  size_t n = 1;
  for (;; ++n)
  {
    SCOPED_TRACE("allocation " + std::to_string(n));
    AAX_IEffectParameters* effect = nullptr;
    bool failed = false;
    {
      FailNthAllocation fail(n);
      effect = iplug::IPlugAAX::Create();
      failed = fail.Failed();
    }
    if (!failed)
    {
      ASSERT_NE(effect, nullptr);
      effect->Release();
      break;
    }
    EXPECT_EQ(effect, nullptr);
    EXPECT_EQ(CACFUnknown::NumActiveObjects(), before);
  }
  EXPECT_GT(n, 1u);
}

} // namespace

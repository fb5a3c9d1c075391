// The platform's master bypass as the host drives it through render calls.

#include "HostRig.h"

#include "aax/AAX_VController.h"
#include "iplug/Timer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <cmath>
#include <random>

namespace
{

constexpr int kBlock = 512;

// Renders a loud stereo signal in host blocks; answers the output.
std::vector<std::vector<float>> RenderLoud(HostRig& rig, int nBlocks, std::vector<std::vector<float>>& input)
{
  std::mt19937 random(7);
  std::uniform_real_distribution<float> loud(-2.0f, 2.0f);
  const std::size_t frames = static_cast<std::size_t>(nBlocks * kBlock);
  input.assign(2, std::vector<float>(frames));
  for (auto& channel : input)
    for (float& v : channel)
      v = loud(random);
  std::vector<std::vector<float>> output(2, std::vector<float>(frames, 99.0f));
  for (int b = 0; b < nBlocks; ++b)
  {
    const std::size_t offset = static_cast<std::size_t>(b * kBlock);
    const float* in[2] = {input[0].data() + offset, input[1].data() + offset};
    float* out[2] = {output[0].data() + offset, output[1].data() + offset};
    rig.Plug().RenderAudio(in, out, 2, kBlock);
  }
  return output;
}

TEST(HostRender, MasterBypassPassesTheInputDelayedByTheLatency)
{
  HostRig rig(44100.0);
  std::int32_t latency = 0;
  rig.Controller().GetSignalLatency(&latency);
  ASSERT_EQ(latency, 14752);
  ASSERT_EQ(rig.Effect().UpdateParameterNormalizedValue(rig.MasterBypassID().c_str(), 1.0,
                                                        AAX_eUpdateSource_Parameter),
            AAX_SUCCESS);

  std::vector<std::vector<float>> input;
  const auto output = RenderLoud(rig, 40, input);
  for (std::size_t c = 0; c < 2; ++c)
    for (std::size_t t = 0; t < output[c].size(); ++t)
    {
      const float expected = t < static_cast<std::size_t>(latency) ? 0.0f : input[c][t - static_cast<std::size_t>(latency)];
      ASSERT_EQ(output[c][t], expected) << "channel " << c << " frame " << t;
    }
}

TEST(HostRender, WithoutMasterBypassThePlugInLimits)
{
  HostRig rig(44100.0);
  std::vector<std::vector<float>> input;
  const auto output = RenderLoud(rig, 40, input);
  float peak = 0.0f;
  for (const auto& channel : output)
    for (const float v : channel)
      peak = std::max(peak, std::fabs(v));
  EXPECT_GT(peak, 0.5f);
  EXPECT_LE(peak, 0.9441f); // the default ceiling, -0.5 dB
}

} // namespace

namespace
{

// A host may release an instance on its own thread while the user-interface thread runs the timers:
// the instance's timer stops before any of its destructors run (checked under ThreadSanitizer).
TEST(HostLifetime, ReleaseWhileTheUserInterfaceTimerRuns)
{
  std::atomic<bool> stop{false};
  std::thread ui([&] {
    while (!stop.load())
      iplug::Timer::RunDue(iplug::Timer::Clock::now() + std::chrono::hours(1));
  });
  for (int i = 0; i < 20; ++i)
  {
    AAX_IEffectParameters* effect = iplug::IPlugAAX::Create();
    ASSERT_NE(effect, nullptr);
    AAX_VController controller(44100.0, AAX_eStemFormat_Stereo, AAX_eStemFormat_Stereo);
    ASSERT_EQ(effect->Initialize(&controller), AAX_SUCCESS);
    effect->UpdateParameterNormalizedValue("3", 0.5, AAX_eUpdateSource_Parameter); // a queued change for a tick
    effect->Uninitialize();
    effect->Release();
  }
  stop.store(true);
  ui.join();
}

} // namespace

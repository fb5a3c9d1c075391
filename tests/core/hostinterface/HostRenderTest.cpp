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

// The bypass line records while the plug-in renders, so whenever the master bypass is on, the output
// is the input of exactly the latency earlier: switched between blocks of any size, rendered in place
// or not.
TEST(HostRender, MasterBypassSwitchedBetweenBlocksOfAnySize)
{
  HostRig rig(44100.0);
  std::int32_t latency = 0;
  rig.Controller().GetSignalLatency(&latency);
  std::mt19937 random(11);
  std::uniform_real_distribution<float> loud(-2.0f, 2.0f);
  const int total = 6 * latency;
  std::vector<std::vector<float>> input(2, std::vector<float>(static_cast<std::size_t>(total)));
  for (auto& channel : input)
    for (float& v : channel)
      v = loud(random);

  const int sizes[] = {1, 37, 512, 4096, 20000};
  bool bypassed = false;
  int blocks = 0;
  for (int start = 0; start < total; ++blocks)
  {
    const int n = std::min(total - start, sizes[std::uniform_int_distribution<int>(0, 4)(random)]);
    if (std::uniform_int_distribution<int>(0, 2)(random) == 0)
    {
      bypassed = !bypassed;
      rig.Effect().UpdateParameterNormalizedValue(rig.MasterBypassID().c_str(), bypassed ? 1.0 : 0.0,
                                                  AAX_eUpdateSource_Parameter);
    }
    const bool inPlace = blocks % 2 == 1;
    std::vector<std::vector<float>> output(2);
    for (std::size_t c = 0; c < 2; ++c)
      output[c].assign(input[c].begin() + start, input[c].begin() + start + n);
    std::vector<std::vector<float>> source = output;
    const float* in[2] = {(inPlace ? output : source)[0].data(), (inPlace ? output : source)[1].data()};
    float* out[2] = {output[0].data(), output[1].data()};
    rig.Plug().RenderAudio(in, out, 2, n);
    for (std::size_t c = 0; c < 2 && bypassed; ++c)
      for (int i = 0; i < n; ++i)
      {
        const int t = start + i;
        const float expected = t < latency ? 0.0f : input[c][static_cast<std::size_t>(t - latency)];
        ASSERT_EQ(output[c][static_cast<std::size_t>(i)], expected) << "channel " << c << " frame " << t;
      }
    start += n;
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

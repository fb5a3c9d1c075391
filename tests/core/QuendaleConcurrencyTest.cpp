#include "PlugRig.h"
#include "TestSignals.h"

#include "iplug/Timer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <random>
#include <string>
#include <thread>

namespace
{

// One thread processes blocks, one sets parameters through the host's parameter call (the master
// bypass included), one drives the user-interface timer and reads and resets the meter fields, as
// the editor does. Built with ThreadSanitizer this must report nothing; in any build the instance
// comes out consistent: the latency the host heard is the one the dry delay uses.
TEST(QuendaleConcurrency, AudioHostAndUserInterfaceThreads)
{
  PlugRig rig(44100.0);
  Quendale& plug = rig.Plug();
  std::atomic<bool> done{false};
  std::atomic<int> ticks{0};

  std::thread audio([&] {
    const Channels input = {Noise(512, 1.5f, 1), Noise(512, 1.5f, 2)};
    Channels output(2, std::vector<float>(512));
    const float* in[2] = {input[0].data(), input[1].data()};
    float* out[2] = {output[0].data(), output[1].data()};
    // At least 1000 blocks, and on until the user-interface thread has ticked a while beside them:
    // the blocks take only a few milliseconds, less than a loaded machine may take to start a thread.
    for (int block = 0; block < 1000 || (ticks < 100 && block < 10'000'000); ++block)
      rig.RenderRaw(in, out, block % 7 == 3 ? 1 : 2, block % 11 == 5 ? 0 : 512);
    done = true;
  });

  std::thread host([&] {
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    AAX_CString bypassID;
    plug.GetMasterBypassParameter(&bypassID);
    while (!done)
    {
      const int idx = static_cast<int>(unit(rng) * static_cast<int>(kNumParams));
      const std::string id = std::to_string(idx + 1);
      plug.UpdateParameterNormalizedValue(id.c_str(), unit(rng), AAX_eUpdateSource_Parameter);
      if (unit(rng) < 0.02)
        plug.UpdateParameterNormalizedValue(bypassID.c_str(), unit(rng) < 0.5 ? 0.0 : 1.0, AAX_eUpdateSource_Parameter);
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  });

  float lowest = 1.0f;
  std::thread ui([&] {
    const auto p = rig.Probe();
    auto now = iplug::Timer::Clock::now();
    while (!done)
    {
      now += std::chrono::milliseconds(20);
      ticks += iplug::Timer::RunDue(now);
      if (p.MetersChanged())
      {
        for (const float gain : {p.AttnMeterL(), p.AttnMeterR(), p.PeakHoldL(), p.PeakHoldR(), p.MaxCaptureL(),
                                 p.MaxCaptureR()})
          lowest = std::fmin(lowest, gain);
        (void)p.StereoIn();
        QuendaleProbe::ClearMetersChanged(plug);
      }
      if (ticks % 50 == 49)
        QuendaleProbe::ResetMeters(plug);
      std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
  });

  audio.join();
  host.join();
  ui.join();
  EXPECT_GT(ticks, 0);
  EXPECT_LT(lowest, 1.0f) << "the editor side saw the limiter work";

  // Consistent afterwards: the next block end brings the latency up to date.
  plug.UpdateParameterNormalizedValue(kAAX_MasterBypassID, 0.0, AAX_eUpdateSource_Parameter);
  const auto out = rig.Render({Noise(512, 1.0f, 3), Noise(512, 1.0f, 4)});
  const auto p = rig.Probe();
  const int expected = 192 / p.Oversampling() + p.LookaheadLen() + (p.HPFIn() ? p.HPFLatency() : 0);
  EXPECT_EQ(p.Latency(), expected);
  EXPECT_EQ(rig.ReportedLatency(), expected);
  EXPECT_EQ(plug.GetLatency(), expected);
  for (const auto& ch : out)
    for (const float v : ch)
      ASSERT_TRUE(std::isfinite(v));
}

// Instances created at the same time on different threads come out complete and share nothing.
TEST(QuendaleConcurrency, InstancesCreatedConcurrentlyAreIndependent)
{
  constexpr int kThreads = 4;
  std::unique_ptr<PlugRig> rigs[kThreads];
  std::thread makers[kThreads];
  for (int i = 0; i < kThreads; ++i)
    makers[i] = std::thread([&rigs, i] { rigs[i] = std::make_unique<PlugRig>(i % 2 ? 48000.0 : 44100.0); });
  for (auto& t : makers)
    t.join();

  rigs[0]->Set(kCeiling, -10.0);
  rigs[0]->Set(kStLink, 0.0);
  for (int i = 1; i < kThreads; ++i)
  {
    EXPECT_EQ(rigs[i]->Plug().GetParam(kCeiling)->Value(), -0.5);
    EXPECT_EQ(rigs[i]->Plug().GetParam(kStLink)->Value(), 1.0);
    EXPECT_FLOAT_EQ(rigs[i]->Probe().CeilingLin(), 0.94406086f);
  }
  const Channels input = {Noise(24000, 2.0f, 6), Noise(24000, 2.0f, 7)};
  std::thread renderers[kThreads];
  Channels outputs[kThreads];
  for (int i = 0; i < kThreads; ++i)
    renderers[i] = std::thread([&, i] { outputs[i] = rigs[i]->RenderInBlocks(input, 512); });
  for (auto& t : renderers)
    t.join();
  EXPECT_EQ(outputs[1], outputs[3]) << "same rate and settings, same output";
  EXPECT_NE(outputs[0], outputs[2]) << "the changed instance alone differs";
}

} // namespace

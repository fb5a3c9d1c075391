// The editor opened and closed many times while audio runs and the host moves parameters and
// restores states on its own thread: nothing leaks (AddressSanitizer) and nothing races (this program
// also runs under ThreadSanitizer).

#include "EditorRig.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace
{

TEST(EditorConcurrency, OpeningAndClosingWhileAudioRuns)
{
  EditorRig rig;
  std::atomic<bool> stop{false};
  std::atomic<int> blocks{0};

  std::thread audio([&] {
    while (!stop.load())
    {
      rig.Render(blocks.load() % 8 < 4 ? 1.5f : 0.1f, 2);
      blocks.fetch_add(1);
    }
  });
  std::thread host([&] {
    // Every switch and knob away from its default, and back.
    const std::vector<double> states[2] = {
        {0.0, 100.0, -3.0, 4.0, 50.0, 1.0, 3.0, 1.0, 0.0, 1.0, 1.0, 1.0, 1.0, 1.0, -12.0},
        {1.0, 20.0, -0.5, 0.0, 5.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0}};
    for (int i = 0; !stop.load(); ++i)
    {
      rig.SetFromHost(kCeiling, -(i % 100) * 0.1);
      rig.SetFromHost(kGainx2, i % 2);
      rig.Restore(states[i % 2]);
      std::this_thread::yield();
    }
  });

  for (int round = 0; round < 8; ++round)
  {
    rig.Open();
    for (int tick = 0; tick < 5; ++tick)
      rig.Tick();
    rig.Click(200.0f, 50.0f); // the meter area: resets the readouts
    rig.Tick();
    rig.Close();
    rig.Tick(); // ticks go on with no editor
  }

  stop.store(true);
  audio.join();
  host.join();
  EXPECT_GT(blocks.load(), 0);
  EXPECT_EQ(rig.Plug().GetUI(), nullptr);
}

} // namespace

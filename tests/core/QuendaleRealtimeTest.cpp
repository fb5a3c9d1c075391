#include "PlugRig.h"
#include "TestSignals.h"

#include "core/ScopedFlushDenormals.h"
#include "support/AllocationCounter.h"
#include "support/LockCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <mutex>
#include <new>
#include <xmmintrin.h>

namespace
{

// Caller-owned stereo buffers, so that a render call is the only thing measured.
struct Buffers
{
  explicit Buffers(int frames) : in(2, Noise(static_cast<size_t>(frames), 1.5f, 8)), out(2, std::vector<float>(static_cast<size_t>(frames)))
  {
    inPtrs[0] = in[0].data();
    inPtrs[1] = in[1].data();
    outPtrs[0] = out[0].data();
    outPtrs[1] = out[1].data();
  }
  Channels in, out;
  const float* inPtrs[2];
  float* outPtrs[2];
};

struct Usage
{
  size_t allocations = 0;
  size_t locks = 0;
};

// What the work does on this thread. The counting ends before anything is asserted: a failed
// assertion's report allocates and locks on its own.
template <typename Work>
Usage Measured(Work&& work)
{
  CountLocks locks;
  CountAllocations allocations;
  work();
  return {allocations.Count(), locks.Count()};
}

Usage MeasuredRender(PlugRig& rig, Buffers& b, int nChans, int frames)
{
  return Measured([&] { rig.RenderRaw(b.inPtrs, b.outPtrs, nChans, frames); });
}

// One vector (two allocations: the object and its elements) and one lock.
void AllocateAndLock()
{
  auto* p = new std::vector<float>(16);
  Escape(p);
  delete p;
  std::mutex mutex;
  mutex.lock();
  mutex.unlock();
}

TEST(QuendaleRealtime, CountersSeeAllocationsAndLocks)
{
  const Usage usage = Measured(AllocateAndLock);
  EXPECT_EQ(usage.allocations, 2u);
  if (CountLocks::Available())
  {
    EXPECT_EQ(usage.locks, 1u);
  }
}

// After the first blocks, a render call allocates nothing and takes no lock, whatever the settings
// and whatever changes arrive between blocks (the deferred retune and latency work included).
TEST(QuendaleRealtime, ProcessingAllocatesNothingAndTakesNoLock)
{
  struct Case
  {
    const char* name;
    double rate;
    std::vector<std::pair<int, double>> settings;
    std::function<void(PlugRig&, int block)> betweenBlocks;
    int nChans;
    int frames;
  };
  const auto none = [](PlugRig&, int) {};
  const std::vector<Case> cases = {
      {"defaults", 44100.0, {}, none, 2, 512},
      {"ISP", 44100.0, {{kISP, 1}}, none, 2, 512},
      {"ISP, high tier", 192000.0, {{kISP, 1}}, none, 2, 512},
      {"dither, delta, GR Comp", 48000.0, {{kDither, 4}, {kDelta, 1}, {kGRComp, 1}, {kGain, 6}}, none, 2, 256},
      {"bypass, mono", 44100.0, {{kBypass, 1}}, none, 1, 512},
      {"HPF freq moving", 44100.0, {}, [](PlugRig& rig, int block) { rig.Set(kHPFFreq, 20.0 + block); }, 2, 512},
      {"HPF in toggling", 96000.0, {}, [](PlugRig& rig, int block) { rig.Set(kHPFIn, block % 2); }, 2, 512},
      {"every parameter moving", 44100.0, {},
       [](PlugRig& rig, int block) {
         const int idx = block % kNumParams;
         const auto* p = rig.Plug().GetParam(idx);
         rig.Set(idx, p->GetMin() + (p->GetMax() - p->GetMin()) * ((block * 7) % 10) / 9.0);
       },
       2, 480},
      {"blocks of no frames", 44100.0, {}, [](PlugRig& rig, int block) { rig.Set(kHPFFreq, 30.0 + block); }, 2, 0},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.name);
    PlugRig rig(c.rate);
    for (const auto& [idx, value] : c.settings)
      rig.Set(idx, value);
    Buffers buffers(512);
    for (int block = 0; block < 2; ++block) // the first block ends with the retune and the latency
      rig.RenderRaw(buffers.inPtrs, buffers.outPtrs, c.nChans, 512);
    for (int block = 0; block < 60; ++block)
    {
      c.betweenBlocks(rig, block);
      const Usage usage = MeasuredRender(rig, buffers, c.nChans, c.frames);
      ASSERT_EQ(usage.allocations, 0u) << "block " << block;
      ASSERT_EQ(usage.locks, 0u) << "block " << block;
    }
  }
}

// The one allocation the audio thread makes: the dry delay grows at the end of the block after
// "HPF in" is switched on, when the first reset sized it without the filter. Once grown, it is not
// repeated.
TEST(QuendaleRealtime, OnlyTheDryDelaysGrowthAllocates)
{
  PlugRig rig(44100.0, {{kHPFIn, 0.0}});
  Buffers buffers(512);
  for (int block = 0; block < 2; ++block)
    rig.RenderRaw(buffers.inPtrs, buffers.outPtrs, 2, 512);
  ASSERT_EQ(rig.ReportedLatency(), 2464);
  rig.Set(kHPFIn, 1.0);
  EXPECT_GT(MeasuredRender(rig, buffers, 2, 512).allocations, 0u);
  EXPECT_EQ(rig.ReportedLatency(), 14752);
  for (int block = 0; block < 10; ++block)
  {
    rig.Set(kHPFIn, block % 2 == 0 ? 0.0 : 1.0);
    const Usage usage = MeasuredRender(rig, buffers, 2, 512);
    EXPECT_EQ(usage.allocations, 0u) << block;
    EXPECT_EQ(usage.locks, 0u) << block;
  }
}

constexpr unsigned kModes = ScopedFlushDenormals::kFlushToZero | ScopedFlushDenormals::kDenormalsAreZero;

// An allocation failure while the dry delay grows leaves the call with an exception after the
// processor's flush modes are switched off; the latency update stays pending and succeeds at the
// next block end, and nothing reads or writes beyond a buffer meanwhile (the sanitizer build
// watches that).
TEST(QuendaleRealtime, FailedGrowthLeavesModesOffAndIsRepeated)
{
  for (size_t allow = 0; allow < 8; ++allow)
  {
    SCOPED_TRACE(allow);
    PlugRig rig(44100.0, {{kHPFIn, 0.0}, {kBypass, 1.0}});
    Buffers buffers(512);
    rig.RenderRaw(buffers.inPtrs, buffers.outPtrs, 2, 512);
    rig.Set(kHPFIn, 1.0);
    bool threw = false;
    _mm_setcsr(_mm_getcsr() | kModes);
    try
    {
      FailAllocations fail(allow);
      rig.RenderRaw(buffers.inPtrs, buffers.outPtrs, 2, 512);
    }
    catch (const std::bad_alloc&)
    {
      threw = true;
    }
    EXPECT_EQ(_mm_getcsr() & kModes, 0u);
    if (threw)
    {
      EXPECT_TRUE(rig.Probe().LatencyChanged());
    }
    // Usable afterwards, and brought up to date at the next block end.
    for (int block = 0; block < 40; ++block)
      rig.RenderRaw(buffers.inPtrs, buffers.outPtrs, 2, 512);
    EXPECT_FALSE(rig.Probe().LatencyChanged());
    EXPECT_EQ(rig.Probe().Latency(), 14752);
    EXPECT_EQ(rig.ReportedLatency(), 14752);
    EXPECT_EQ(rig.Plug().GetLatency(), 14752);
    for (const auto& ch : buffers.out)
      for (float v : ch)
        ASSERT_TRUE(std::isfinite(v));
  }
}

// An allocation failure during a reset (a larger block on the audio thread, or a new sample rate)
// leaves an instance that processes without reaching beyond its buffers, and a later complete reset
// makes it whole again.
TEST(QuendaleRealtime, FailedResetLeavesAUsableInstance)
{
  for (size_t allow = 0; allow < 24; ++allow)
  {
    SCOPED_TRACE(allow);
    PlugRig rig(44100.0);
    Buffers big(2048);
    rig.RenderRaw(big.inPtrs, big.outPtrs, 2, 512);
    try
    {
      FailAllocations fail(allow);
      if (allow % 2 == 0)
        rig.RenderRaw(big.inPtrs, big.outPtrs, 2, 1024); // the block grows: reset on the audio thread
      else
        rig.Plug().InitialiseWithSampleRate(192000.0);
    }
    catch (const std::bad_alloc&)
    {
    }
    for (const int frames : {1024, 512, 2048, 1024})
      rig.RenderRaw(big.inPtrs, big.outPtrs, 2, frames);
    rig.Plug().InitialiseWithSampleRate(96000.0);
    for (int block = 0; block < 20; ++block)
      rig.RenderRaw(big.inPtrs, big.outPtrs, 2, 2048);
    EXPECT_EQ(rig.Probe().Latency(), 29504);
    EXPECT_LE(PeakOf(big.out[0]), rig.Probe().CeilingLin() * (1.0f + 1e-6f));
  }
}

} // namespace

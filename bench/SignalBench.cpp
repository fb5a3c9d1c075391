/*
 * Runs three signal stages on their own: the high-pass filter at its three sizes, the
 * interpolation filter as set up for 44.1 kHz, and the dither without and with shaping. Each loop
 * feeds the stage's outputs back, halved and offset, as its next input, so every call depends on
 * the one before.
 */
#include "signal/Dither.h"
#include "signal/FFTFIRFilter.h"
#include "signal/FFTInterpolationFilter.h"

#include <benchmark/benchmark.h>

namespace
{

// Nanoseconds per Process2 call, averaged over whole convolution blocks so that the block-end
// transforms are counted in.
void HighPassProcess2(benchmark::State& state)
{
  const int size = static_cast<int>(state.range(0));
  FFTFIRFilter filter;
  // The arguments follow OnReset's call: the filter size, a 20 Hz cutoff and the sample rate.
  filter.SetUpFilter(size, 20.0f, 44100.0f);
  float l = 0.1f, r = -0.1f;
  for (auto _ : state)
  {
    filter.Process2(l, r, l, r);
    l = l * 0.5f + 0.1f;
    r = r * 0.5f - 0.1f;
    benchmark::DoNotOptimize(l);
  }
}
BENCHMARK(HighPassProcess2)->Arg(16384)->Arg(32768)->Arg(65536)->MinTime(1.0);

void InterpolationProcess2(benchmark::State& state)
{
  FFTInterpolationFilter filter;
  // OnReset's values at 44100 Hz with eightfold oversampling: 0.5 × 44100 × 8 × 0.125 = 22050 Hz
  // cutoff, 44100 × 8 = 352800 Hz rate.
  filter.SetUpFilter(256, 22050.0f, 352800.0f);
  float l = 0.1f, r = -0.1f;
  for (auto _ : state)
  {
    filter.Process2(l, r, l, r);
    l = l * 0.5f + 0.1f;
    r = r * 0.5f - 0.1f;
    benchmark::DoNotOptimize(l);
  }
}
BENCHMARK(InterpolationProcess2);

void DitherProcess(benchmark::State& state)
{
  Dither dither;
  // As ComputeDither sets it: arg 0 is "16 Flat", arg 1 "16 Shaped".
  dither.SetDither(state.range(0) != 0, false);
  float l = 0.001f, r = 0.02f;
  for (auto _ : state)
  {
    float outL = 0.0f, outR = 0.0f;
    dither.Process(l, r, outL, outR);
    benchmark::DoNotOptimize(outL);
    benchmark::DoNotOptimize(outR);
  }
}
BENCHMARK(DitherProcess)->ArgName("shaped")->Arg(0)->Arg(1);

} // namespace

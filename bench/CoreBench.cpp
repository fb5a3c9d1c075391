#include "core/Quendale.h"

#include "aax/AAX_VController.h"
#include "igraphics/IGraphicsHeadless.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace
{

// A plug-in initialised by a host at a sample rate, its parameters at their defaults.
struct Instance
{
  explicit Instance(double sampleRate)
      : host(sampleRate, AAX_eStemFormat_Stereo, AAX_eStemFormat_Stereo),
        plug(static_cast<Quendale*>(iplug::MakePlug(iplug::InstanceInfo())))
  {
    plug->Initialize(&host);
  }
  ~Instance() { plug->Uninitialize(); }

  void Set(int paramIdx, double value)
  {
    const std::string id = std::to_string(paramIdx + 1);
    plug->UpdateParameterNormalizedValue(id.c_str(), plug->GetParam(paramIdx)->ToNormalized(value),
                                         AAX_eUpdateSource_Parameter);
  }

  AAX_VController host;
  std::unique_ptr<Quendale> plug;
};

// Loud stereo material, music-like: low-passed noise, partly shared between the channels, over two
// tones and bursts; peaks about +6 dBFS, so that the limiter works most of the time.
std::vector<float> Material(double sampleRate, int channel, int frames)
{
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> dist(-1.0f, 1.0f);
  std::vector<float> x(static_cast<size_t>(frames));
  float shared = 0.0f, own = 0.0f;
  for (int i = 0; i < frames; ++i)
  {
    const double t = i / sampleRate;
    shared = 0.97f * shared + 0.03f * dist(rng);
    own = 0.9f * own + 0.1f * dist(rng);
    const double burst =
        (i % static_cast<int>(sampleRate / 2)) < static_cast<int>(sampleRate / 50) ? 0.8 : 0.0;
    x[static_cast<size_t>(i)] = static_cast<float>(
        4.0 * shared + (channel ? 0.6 : 0.4) * own + 0.5 * std::sin(6.283185307179586 * 55.0 * t) +
        0.3 * std::sin(6.283185307179586 * (channel ? 1250.0 : 880.0) * t) +
        burst * std::sin(6.283185307179586 * 90.0 * t));
  }
  return x;
}

// Frames per second (and the factor of real time they give) through the host wrapper's render call, in
// 512-frame stereo blocks of loud material, as a host drives the plug-in: arg 0 the mode (0 the defaults "HPF
// in" + "Sample Peak", 1 "HPF Out" + "Sample Peak", 2 "HPF Out" + "ISP", 3 "HPF in" + "ISP"), arg 1 the
// sample rate.
void Render(benchmark::State& state)
{
  constexpr int kBlock = 512;
  const int mode = static_cast<int>(state.range(0));
  const double rate = static_cast<double>(state.range(1));
  Instance instance(rate);
  const bool hpfIn = mode == 0 || mode == 3;
  const bool isp = mode >= 2;
  instance.Set(kHPFIn, hpfIn ? 1.0 : 0.0);
  instance.Set(kISP, isp ? 1.0 : 0.0);
  const int length = kBlock * static_cast<int>(rate / kBlock); // about a second, whole blocks
  const std::vector<float> in[2] = {Material(rate, 0, length), Material(rate, 1, length)};
  std::vector<float> out[2] = {std::vector<float>(kBlock), std::vector<float>(kBlock)};
  float* outPtrs[2] = {out[0].data(), out[1].data()};
  int pos = 0;
  for (auto _ : state)
  {
    const float* inPtrs[2] = {in[0].data() + pos, in[1].data() + pos};
    instance.plug->RenderAudio(inPtrs, outPtrs, 2, kBlock);
    benchmark::DoNotOptimize(out[0].data());
    benchmark::DoNotOptimize(out[1].data());
    pos = pos + kBlock < length ? pos + kBlock : 0;
  }
  const auto rendered = static_cast<double>(state.iterations() * kBlock);
  state.counters["frames/s"] = benchmark::Counter(rendered, benchmark::Counter::kIsRate);
  state.counters["x_real_time"] = benchmark::Counter(rendered / rate, benchmark::Counter::kIsRate);
  const char* names[] = {"HPF in, Sample Peak", "HPF Out, Sample Peak", "HPF Out, ISP", "HPF in, ISP"};
  state.SetLabel(names[mode]);
}
BENCHMARK(Render)
    ->ArgNames({"mode", "rate"})
    ->ArgsProduct({{0, 1, 2, 3}, {44100, 96000, 192000}})
    ->MinTime(1.0);

// One reset: both filters designed, every buffer restarted, at the given sample rate.
void Reset(benchmark::State& state)
{
  Instance instance(static_cast<double>(state.range(0)));
  for (auto _ : state)
    instance.plug->OnReset();
}
BENCHMARK(Reset)->Arg(44100)->Arg(192000)->Unit(benchmark::kMillisecond);

// One full redraw of the editor, drawn off the screen at a draw scale (arg: percent), as the editor
// redraws while the meters move.
void EditorRedraw(benchmark::State& state)
{
  Instance instance(44100.0);
  iplug::igraphics::IGraphicsHeadless* editor =
      instance.plug->OpenOffscreen(static_cast<float>(state.range(0)) / 100.f);
  if (editor == nullptr)
  {
    state.SkipWithError("no offscreen editor");
    return;
  }
  for (auto _ : state)
    editor->Render();
  instance.plug->CloseWindow();
}
BENCHMARK(EditorRedraw)->Arg(67)->Arg(100)->Arg(150)->Unit(benchmark::kMicrosecond);

} // namespace

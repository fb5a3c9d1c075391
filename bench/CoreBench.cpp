#include "core/Quendale.h"

#include "aax/AAX_VController.h"
#include "igraphics/IGraphicsHeadless.h"

#include <benchmark/benchmark.h>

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

// Frames per second through the render call in 512-frame stereo blocks of loud noise at 44.1 kHz:
// arg 0 the defaults ("HPF in", "Sample Peak"), arg 1 with "ISP".
void ProcessBlock512(benchmark::State& state)
{
  constexpr int kFrames = 512;
  Instance instance(44100.0);
  if (state.range(0) == 1)
    instance.Set(kISP, 1.0);
  std::mt19937 rng(1);
  std::uniform_real_distribution<float> dist(-2.0f, 2.0f);
  std::vector<float> in[2], out[2];
  for (int c = 0; c < 2; ++c)
  {
    in[c].resize(kFrames);
    out[c].resize(kFrames);
    for (auto& v : in[c])
      v = dist(rng);
  }
  const float* inPtrs[2] = {in[0].data(), in[1].data()};
  float* outPtrs[2] = {out[0].data(), out[1].data()};
  for (auto _ : state)
  {
    instance.plug->RenderAudio(inPtrs, outPtrs, 2, kFrames);
    benchmark::DoNotOptimize(out[0].data());
  }
  state.SetItemsProcessed(state.iterations() * kFrames);
  state.SetLabel(state.range(0) == 1 ? "ISP" : "Sample Peak");
}
BENCHMARK(ProcessBlock512)->Arg(0)->Arg(1)->MinTime(1.0);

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

#include "EditorRig.h"

#include "editor/EditorResources.h"
#include "iplug/Timer.h"

#include <stdexcept>

// Lets tests set the plug-in's six meter gains directly, without rendering, and read them back.
// The rig builds the plug-in at 44100 Hz and swaps its graphics factory for one that keeps the
// requested geometry but draws into a RecordingGraphics. That factory logs each resource lookup
// and can hide resources. Tick, Render, SetFromHost, Restore and Click drive the plug-in the way a
// host and a user would.
void QuendaleEditorProbe::SetMeterGains(float attnL, float attnR, float holdL, float holdR, float captureL, float captureR)
{
  mPlug.mAttnMeterL = attnL;
  mPlug.mAttnMeterR = attnR;
  mPlug.mPeakHoldL = holdL;
  mPlug.mPeakHoldR = holdR;
  mPlug.mMaxCaptureL = captureL;
  mPlug.mMaxCaptureR = captureR;
  // The flag is raised only after all six values are written.
  mPlug.mMetersChanged = true;
}

std::vector<float> QuendaleEditorProbe::MeterGains() const
{
  return {mPlug.mAttnMeterL, mPlug.mAttnMeterR, mPlug.mPeakHoldL, mPlug.mPeakHoldR, mPlug.mMaxCaptureL, mPlug.mMaxCaptureR};
}

EditorRig::EditorRig()
    : mPlug(static_cast<Quendale*>(iplug::MakePlug(iplug::InstanceInfo{}))),
      mTickSource(iplug::Timer::Create([](iplug::Timer&) {}, 1000000))
{
  mPlug->InitialiseWithSampleRate(44100.0);
  // The original factory is kept because the replacement calls it to learn the geometry, then
  // frees that object once it has been read.
  mOriginalFactory = mPlug->mMakeGraphicsFunc;
  mPlug->mMakeGraphicsFunc = [this]() -> iplug::igraphics::IGraphics* {
    // The geometry the plug-in asks for, in a context that draws into an image.
    std::unique_ptr<iplug::igraphics::IGraphics> asked(mOriginalFactory());
    auto* g = new igtest::RecordingGraphics(*mPlug, asked->Width(), asked->Height(), asked->FPS(), asked->GetDrawScale());
    g->SetScreenScale(mDisplayScale);
    g->SetResourceFinder([this](const char* name, const char* type) -> iplug::igraphics::ResourceBytes {
      mAsked.push_back(std::string(name) + " " + type);
      // Each lookup is logged as "name type" even when resources are hidden. Hiding answers with
      // empty bytes.
      return mHideResources ? iplug::igraphics::ResourceBytes{} : FindEditorResource(name, type);
    });
    return g;
  };
}

EditorRig::~EditorRig() { mPlug->CloseWindow(); }

igtest::RecordingGraphics& EditorRig::Open()
{
  // Throws rather than hand back a reference to an editor that does not exist.
  if (mPlug->OpenWindow(nullptr) == nullptr)
    throw std::runtime_error("the editor did not open");
  return UI();
}

igtest::RecordingGraphics& EditorRig::UI()
{
  auto* g = dynamic_cast<igtest::RecordingGraphics*>(mPlug->GetUI());
  if (g == nullptr)
    throw std::runtime_error("no editor open");
  return *g;
}

void EditorRig::SetFromHost(int paramIdx, double value)
{
  // The real value is turned into the parameter's normalised value, which is the form
  // SetParameterFromHost takes.
  mPlug->SetParameterFromHost(paramIdx, mPlug->GetParam(paramIdx)->ToNormalized(value));
}

void EditorRig::Restore(const std::vector<double>& values)
{
  iplug::IByteChunk chunk;
  for (const double v : values)
    chunk.PutDouble(v);
  mPlug->RestoreState(chunk);
}

void EditorRig::Tick() { mPlug->OnTimer(*mTickSource); }

void EditorRig::Render(float level, int nChannels, int nFrames)
{
  // Two channel buffers are always built, even if nChannels is smaller. Samples alternate sign: a
  // level of 1.5 gives 1.5, -1.5, 1.5, and so on.
  std::vector<std::vector<float>> in(2, std::vector<float>(static_cast<size_t>(nFrames)));
  for (auto& channel : in)
    for (size_t i = 0; i < channel.size(); ++i)
      channel[i] = (i % 2 == 0 ? level : -level);
  std::vector<std::vector<float>> out(2, std::vector<float>(static_cast<size_t>(nFrames)));
  const float* inputs[2] = {in[0].data(), in[1].data()};
  float* outputs[2] = {out[0].data(), out[1].data()};
  mPlug->RenderAudio(inputs, outputs, nChannels, nFrames);
}

void EditorRig::Click(float x, float y, bool alt)
{
  const iplug::igraphics::IMouseMod mod(true, false, false, false, alt);
  // A press and release at the same point make one click.
  UI().OnMouseDown(x, y, mod);
  UI().OnMouseUp(x, y, mod);
}

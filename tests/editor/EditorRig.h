#pragma once

#include "core/Quendale.h"
#include "platform/igraphics/GraphicsTestSupport.h"

#include "igraphics/ITextControl.h"

#include <memory>
#include <string>
#include <vector>

// Access to the plug-in's editor fields for tests (a friend of Quendale).
class QuendaleEditorProbe
{
public:
  explicit QuendaleEditorProbe(Quendale& plug) : mPlug(plug) {}

  iplug::igraphics::ITextControl* MaxCaptureTextL() const { return mPlug.mMaxCaptureTextL; }
  iplug::igraphics::ITextControl* MaxCaptureTextR() const { return mPlug.mMaxCaptureTextR; }
  iplug::igraphics::ITextControl* Gainx2Text() const { return mPlug.mGainx2Text; }
  iplug::igraphics::ITextControl* Ceilingx2Text() const { return mPlug.mCeilingx2Text; }
  iplug::igraphics::IBButtonControl* PeakResetButton() const { return mPlug.mPeakResetButton; }
  bool LayoutDone() const { return mPlug.mLayoutDone; }
  bool MetersChanged() const { return mPlug.mMetersChanged; }

  // The six meter gains as the audio callback would leave them, then the block-done flag.
  void SetMeterGains(float attnL, float attnR, float holdL, float holdR, float captureL, float captureR);
  // All six to one gain.
  void SetMeterGains(float g) { SetMeterGains(g, g, g, g, g, g); }
  void SetStereoIn(bool stereo) { mPlug.mStereoIn = stereo; }
  void SetMetersChanged(bool changed) { mPlug.mMetersChanged = changed; }
  // attnL, attnR, holdL, holdR, captureL, captureR
  std::vector<float> MeterGains() const;

private:
  Quendale& mPlug;
};

// A plug-in made by the factory and initialised at 44.1 kHz, whose editor opens in a recording
// headless context of the size, frame rate and draw scale the plug-in's own graphics factory asks for,
// finding the module's resources through a recorder.
class EditorRig
{
public:
  EditorRig();
  ~EditorRig();

  Quendale& Plug() { return *mPlug; }
  QuendaleEditorProbe Probe() { return QuendaleEditorProbe(*mPlug); }

  // Opens the editor; the context is the rig's until the editor closes.
  igtest::RecordingGraphics& Open();
  void Close() { mPlug->CloseWindow(); }
  igtest::RecordingGraphics& UI();
  iplug::igraphics::IControl* Control(int idx) { return UI().GetControl(idx); }

  // The plug-in's own graphics factory, as the constructor installed it.
  iplug::igraphics::IGraphics* MakeOriginalGraphics() { return mOriginalFactory(); }
  // The display scale a new context starts with.
  void SetDisplayScale(float scale) { mDisplayScale = scale; }
  // Replaces the module's resources by none.
  void HideResources(bool hide) { mHideResources = hide; }
  // (name, type) pairs the context asked the module for.
  const std::vector<std::string>& Asked() const { return mAsked; }
  void ClearAsked() { mAsked.clear(); }

  // A host parameter change by real value; the editor side sees it at the next Tick.
  void SetFromHost(int paramIdx, double value);
  // A state restore by the host, of real values in index order, on the calling thread; the editor
  // side sees it at the next Tick.
  void Restore(const std::vector<double>& values);
  // One tick of the plug-in's 20 ms timer: queued host changes and restores to the editor side, then OnIdle.
  void Tick();
  // One stereo (or mono) block of a constant level through the host's render call.
  void Render(float level, int nChannels, int nFrames = 512);

  // A left press and release at a point; with alt, the Alt key is held.
  void Click(float x, float y, bool alt = false);

private:
  std::unique_ptr<Quendale> mPlug;
  iplug::igraphics::IGEditorDelegate::MakeGraphicsFunc mOriginalFactory;
  std::unique_ptr<iplug::Timer> mTickSource;
  std::vector<std::string> mAsked;
  float mDisplayScale = 1.f;
  bool mHideResources = false;
};

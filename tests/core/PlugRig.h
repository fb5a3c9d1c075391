#pragma once

#include "QuendaleProbe.h"
#include "core/Quendale.h"

#include "aax/AAX_VController.h"

#include <memory>
#include <utility>
#include <vector>

// Channels of audio, one vector per channel, all of the same length.
using Channels = std::vector<std::vector<float>>;

// A plug-in made by the factory and driven as a host drives it: initialised through the host's
// controller at a sample rate, parameters set through the host's parameter calls, audio rendered
// through the platform's render call in 32-bit buffers.
class PlugRig
{
public:
  // beforeInit: parameter values (by real value) set through the framework's host path before the
  // host's initialisation, so that the first reset already sees them.
  explicit PlugRig(double sampleRate = 44100.0, std::vector<std::pair<int, double>> beforeInit = {});
  ~PlugRig();

  PlugRig(const PlugRig&) = delete;
  PlugRig& operator=(const PlugRig&) = delete;

  Quendale& Plug() { return *mPlug; }
  QuendaleProbe Probe() const { return QuendaleProbe(*mPlug); }
  AAX_VController& Host() { return mHost; }

  // The latency reports the host received, and the last one.
  int LatencyReports() const { return mHost.NumLatencyReports(); }
  int ReportedLatency() const;

  // Sets a parameter through the host's parameter call, by real value. [host thread]
  void Set(int paramIdx, double value);

  // Renders nFrames per channel (1 or 2 channels of the same length) in one render call.
  Channels Render(const Channels& input);
  // Renders a long signal in host blocks of blockSize frames.
  Channels RenderInBlocks(const Channels& input, int blockSize);
  // One render call on caller-owned buffers; allocates nothing itself.
  void RenderRaw(const float* const* inputs, float* const* outputs, int nChans, int nFrames)
  {
    mPlug->RenderAudio(inputs, outputs, nChans, nFrames);
  }

private:
  AAX_VController mHost; // outlives the plug-in
  std::unique_ptr<Quendale> mPlug;
};

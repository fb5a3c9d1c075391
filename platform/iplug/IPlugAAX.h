#pragma once

#include "iplug/IPlugAPIBase.h"
#include "iplug/IPlugProcessor.h"

#include <vector>

namespace iplug
{

// The plug-in base for the AAX host: joins the plug-in side (parameters, state, editor delegate,
// timer) and the audio side, and carries the host's render call to ProcessBlock.
class IPlugAAX : public IPlugAPIBase, public IPlugProcessor
{
public:
  IPlugAAX(const InstanceInfo& info, const Config& config);

  // One render call of the host, on the audio thread: nFrames frames of the host's 32-bit channel
  // buffers. nStemChannels, the channel count of the component's stem format, tells which input
  // channels are connected. A call with more frames than the block size first raises the block size
  // and runs OnReset (allocating the larger buffers there); otherwise nothing is allocated.
  void RenderAudio(const float* const* inputs, float* const* outputs, int nStemChannels, int nFrames);

  // Stores the latency and reports it to the host. [host initialisation or audio thread]
  void SetLatency(int samples) override;
  // How many latency reports reached the host, and the last one.
  int NumLatencyReports() const { return mLatencyReports; }

  // The host set parameter paramIdx to a normalised value. [host thread]
  void SetParameterFromHost(int paramIdx, double normalizedValue) { SetParameterValueFromHost(paramIdx, normalizedValue); }

  // The host restores a saved state: all values first, then OnParamChange and OnParamChangeUI for
  // every parameter (source kPresetRecall), then each value back to the host, then the editor side
  // (OnRestoreState). [host thread]
  void RestoreState(const IByteChunk& chunk);

  // Initialisation by the host: store its sample rate and run the reset. [host thread, before rendering]
  void InitialiseWithSampleRate(double sampleRate);

private:
  void ResizeBuffers(int nFrames);

  std::vector<std::vector<sample>> mInData;
  std::vector<std::vector<sample>> mOutData;
  std::vector<sample*> mInPtrs;
  std::vector<sample*> mOutPtrs;
  int mLatencyReports = 0;
};

// The plug-in factory, defined by the product: makes one plug-in object per host instance.
IPlugAAX* MakePlug(const InstanceInfo& info);

} // namespace iplug

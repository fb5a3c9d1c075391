#pragma once

#include "iplug/AAX_CIPlugParameters.h"
#include "iplug/IPlugAPIBase.h"
#include "iplug/IPlugProcessor.h"

#include <atomic>
#include <string>
#include <vector>

class AAX_IParameter;

namespace iplug
{

// The plug-in base for the AAX host: joins the plug-in side (parameters, state, editor delegate,
// timer), the audio side, and the host-facing effect-parameters side. Host parameters are the
// master bypass followed by one per plug-in parameter, identified "1" to "N"; the state is one chunk
// under the plug-in's unique identifier holding the parameter values.
class IPlugAAX : public IPlugAPIBase, public IPlugProcessor, public AAX_CIPlugParameters
{
public:
  IPlugAAX(const InstanceInfo& info, const Config& config);
  ~IPlugAAX() override;

  // The effect's create procedure: a new plug-in object, handed to the host as its effect-parameters
  // side (one reference), or null (also when memory ran out). [host main thread]
  static AAX_IEffectParameters* Create();

  // --- Host calls [host threads] ---
  AAX_Result UpdateParameterNormalizedValue(AAX_CParamID identifier, double normalized,
                                            AAX_EUpdateSource source) override;
  AAX_Result GetNumberOfChunks(std::int32_t* numChunks) const override;
  AAX_Result GetChunkIDFromIndex(std::int32_t index, AAX_CTypeID* chunkID) const override;
  AAX_Result GetChunkSize(AAX_CTypeID chunkID, std::uint32_t* size) const override;
  AAX_Result GetChunk(AAX_CTypeID chunkID, AAX_SPlugInChunk* chunk) const override;
  // Restores the parameter values from the chunk's data (as many whole values as its size holds; a
  // negative size holds none), then runs the processing handlers, posts every value to the host,
  // leaves the values for the editor side (its next timer tick) and counts one change.
  AAX_Result SetChunk(AAX_CTypeID chunkID, const AAX_SPlugInChunk* chunk) override;
  // Equal when every stored value is within 1e-5 of the current one (in single precision); a record
  // with another chunk identifier compares equal, one with less data than the state not equal.
  AAX_Result CompareActiveChunk(const AAX_SPlugInChunk* chunk, AAX_CBoolean* isEqual) const override;

  // One render call of the host, on the audio thread: nFrames frames of the host's 32-bit channel
  // buffers. nStemChannels, the channel count of the component's stem format, tells which input
  // channels are connected. A call with more frames than the block size first raises the block size
  // and runs OnReset (allocating the larger buffers there); otherwise nothing is allocated. While
  // the master bypass is on, the input passes to the output delayed by the reported latency and
  // ProcessBlock is not called.
  void RenderAudio(const float* const* inputs, float* const* outputs, int nStemChannels, int nFrames);

  // Stores the latency, reports it to the host and resizes the master bypass's delay.
  // [host initialisation or audio thread]
  void SetLatency(int samples) override;

  // Initialisation without a host controller (tests): store the sample rate and run the reset. A
  // rate outside kMinSampleRate .. kMaxSampleRate (zero, negative, not a number, infinite, or beyond
  // what the processing can count) is refused with AAX_ERROR_INVALID_ARGUMENT: the processor keeps
  // the rate it had (44100 Hz when new) and is reset at it, so that a host that renders anyway gets
  // sound processed at a usable rate, never a result of the refused one.
  AAX_Result InitialiseWithSampleRate(double sampleRate);
  static bool IsUsableSampleRate(double sampleRate);

  // The sample rates an instance runs at, in Hz: every rate at which the processing stays finite and
  // defined. Below about 5e-37 Hz the high-pass design's cut-off over the rate overflows single
  // precision, and from 2^30 Hz on two seconds of samples no longer fit an int.
  static constexpr double kMinSampleRate = 1e-30;
  static constexpr double kMaxSampleRate = 1e9;

  // The host set parameter paramIdx to a normalised value (the host-change path without the host
  // parameter). [host thread]
  void SetParameterFromHost(int paramIdx, double normalizedValue)
  {
    SetParameterValueFromHost(paramIdx, normalizedValue);
  }
  // The state-restore path: values, processing handlers, values posted to the host; the editor side
  // follows at the next timer tick, on the user-interface thread. [any host thread]
  void RestoreState(const IByteChunk& chunk);

protected:
  // Registers the host parameters (master bypass first), then takes the host's sample rate and runs
  // the reset; an unusable rate is refused as InitialiseWithSampleRate refuses it. [host thread, from
  // Initialize]
  AAX_Result EffectInit() override;
  void RenderAudio(AAX_SIPlugRenderInfo* renderInfo) override;

  void BeginInformHostOfParamChange(int paramIdx) override;
  void InformHostOfParamChange(int paramIdx, double normalizedValue) override;
  void EndInformHostOfParamChange(int paramIdx) override;

  // The host released its last reference: the timer stops before any destructor runs, then the
  // object is deleted. [the thread of the host's last Release]
  void ReclaimMemory() override;

private:
  void ResizeBuffers(int nFrames);
  // Passes the input through the master bypass's delay; writes the output only when bypassed.
  void RunBypassDelay(const float* const* inputs, float* const* outputs, int nChannels, int nFrames,
                      bool bypassed);

  std::vector<std::vector<sample>> mInData;
  std::vector<std::vector<sample>> mOutData;
  std::vector<sample*> mInPtrs;
  std::vector<sample*> mOutPtrs;
  std::vector<std::string> mParamIDs; // host identifier of each plug-in parameter: "1", "2", ...
  std::string mMasterBypassID;
  std::atomic<AAX_IParameter*> mMasterBypass{nullptr};
  int mStemChannels = 2;
  std::vector<std::vector<float>> mBypassDelay; // per channel, the reported latency long
  int mBypassDelayPos = 0;
};

// The plug-in factory, defined by the product: makes one plug-in object per host instance.
IPlugAAX* MakePlug(const InstanceInfo& info);

} // namespace iplug

#pragma once

#include "aax/AAX_IController.h"

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

class AAX_IEffectParameters;

// A simple host side of the controller, for a host program and for tests: fixed stem formats, a
// sample rate the host may change, the latency last reported, and the requests the plug-in posted,
// queued in posting order until the host takes them.
class AAX_VController : public AAX_IController
{
public:
  enum class ERequest
  {
    kSetValue,
    kTouch,
    kRelease
  };

  struct Request
  {
    ERequest mKind = ERequest::kSetValue;
    std::string mIdentifier;
    double mValue = 0.0; // normalised value of a kSetValue request
  };

  AAX_VController(AAX_CSampleRate sampleRate, AAX_EStemFormat inputStemFormat,
                  AAX_EStemFormat outputStemFormat);

  AAX_Result GetSampleRate(AAX_CSampleRate* sampleRate) const override;
  AAX_Result GetInputStemFormat(AAX_EStemFormat* stemFormat) const override;
  AAX_Result GetOutputStemFormat(AAX_EStemFormat* stemFormat) const override;
  AAX_Result SetSignalLatency(std::int32_t samples) override;
  AAX_Result GetSignalLatency(std::int32_t* samples) const override;
  AAX_Result PostSetValueRequest(AAX_CParamID identifier, double normalized) override;
  AAX_Result PostTouchRequest(AAX_CParamID identifier) override;
  AAX_Result PostReleaseRequest(AAX_CParamID identifier) override;

  // Host side.
  void SetSampleRate(AAX_CSampleRate sampleRate);
  // How many times the plug-in reported a latency.
  std::int32_t NumLatencyReports() const { return mNumLatencyReports.load(std::memory_order_relaxed); }
  // Takes every queued request, oldest first.
  std::vector<Request> TakeRequests();
  // Takes every queued request and echoes each set-value request to the effect as a host update
  // (UpdateParameterNormalizedValue, source parameter), in order; answers the taken requests.
  std::vector<Request> EchoRequests(AAX_IEffectParameters& effect);

private:
  AAX_Result Post(ERequest kind, AAX_CParamID identifier, double normalized);

  std::atomic<AAX_CSampleRate> mSampleRate;
  const AAX_EStemFormat mInputStemFormat;
  const AAX_EStemFormat mOutputStemFormat;
  std::atomic<std::int32_t> mLatency{0};
  std::atomic<std::int32_t> mNumLatencyReports{0};
  std::mutex mRequestLock; // posting threads and the host's taking thread; never the audio thread
  std::vector<Request> mRequests;
};

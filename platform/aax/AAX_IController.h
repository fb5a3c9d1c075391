#pragma once

#include "aax/AAX_Enums.h"

// The host as one plug-in instance sees it. Handed to AAX_IEffectParameters::Initialize and valid
// until Uninitialize. Every call names a null out-pointer with AAX_ERROR_NULL_OBJECT.
class AAX_IController
{
public:
  virtual ~AAX_IController() = default;

  // [any thread] The instance's sample rate in Hz.
  virtual AAX_Result GetSampleRate(AAX_CSampleRate* sampleRate) const = 0;
  // [any thread] The stem formats the host runs this instance with.
  virtual AAX_Result GetInputStemFormat(AAX_EStemFormat* stemFormat) const = 0;
  virtual AAX_Result GetOutputStemFormat(AAX_EStemFormat* stemFormat) const = 0;

  // [any thread, the audio thread included: never blocks] Reports the instance's latency in samples;
  // the host compensates it from then on.
  virtual AAX_Result SetSignalLatency(std::int32_t samples) = 0;
  // [any thread] The latency last reported (0 before any report).
  virtual AAX_Result GetSignalLatency(std::int32_t* samples) const = 0;

  // [any thread except the audio thread] Asks the host to set the parameter to a normalised value.
  // The host records it as automation and later echoes it through
  // AAX_IEffectParameters::UpdateParameterNormalizedValue; nothing changes before that.
  virtual AAX_Result PostSetValueRequest(AAX_CParamID identifier, double normalized) = 0;
  // [any thread except the audio thread] A gesture on the parameter begins or ends.
  virtual AAX_Result PostTouchRequest(AAX_CParamID identifier) = 0;
  virtual AAX_Result PostReleaseRequest(AAX_CParamID identifier) = 0;
};

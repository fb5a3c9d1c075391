/*
 * Answers the plug-in's controller queries from fixed stem formats and from atomics the host may
 * change, and queues the plug-in's set-value, touch and release requests under a mutex. Plug-in
 * threads append through Post; the host drains the queue with TakeRequests, or with EchoRequests,
 * which also hands each set-value back to the effect.
 */
#include "aax/AAX_VController.h"

#include "aax/AAX_IEffectParameters.h"

#include <utility>

AAX_VController::AAX_VController(AAX_CSampleRate sampleRate, AAX_EStemFormat inputStemFormat,
                                 AAX_EStemFormat outputStemFormat)
    : mSampleRate(sampleRate), mInputStemFormat(inputStemFormat), mOutputStemFormat(outputStemFormat)
{
}

AAX_Result AAX_VController::GetSampleRate(AAX_CSampleRate* sampleRate) const
{
  if (!sampleRate)
    return AAX_ERROR_NULL_OBJECT;
  *sampleRate = mSampleRate.load(std::memory_order_relaxed);
  return AAX_SUCCESS;
}

AAX_Result AAX_VController::GetInputStemFormat(AAX_EStemFormat* stemFormat) const
{
  if (!stemFormat)
    return AAX_ERROR_NULL_OBJECT;
  *stemFormat = mInputStemFormat;
  return AAX_SUCCESS;
}

AAX_Result AAX_VController::GetOutputStemFormat(AAX_EStemFormat* stemFormat) const
{
  if (!stemFormat)
    return AAX_ERROR_NULL_OBJECT;
  *stemFormat = mOutputStemFormat;
  return AAX_SUCCESS;
}

AAX_Result AAX_VController::SetSignalLatency(std::int32_t samples)
{
  mLatency.store(samples, std::memory_order_relaxed);
  // Counted on every call, even one that repeats the last latency, so NumLatencyReports tells how
  // often the plug-in reported.
  mNumLatencyReports.fetch_add(1, std::memory_order_relaxed);
  return AAX_SUCCESS;
}

AAX_Result AAX_VController::GetSignalLatency(std::int32_t* samples) const
{
  if (!samples)
    return AAX_ERROR_NULL_OBJECT;
  *samples = mLatency.load(std::memory_order_relaxed);
  return AAX_SUCCESS;
}

AAX_Result AAX_VController::PostSetValueRequest(AAX_CParamID identifier, double normalized)
{
  return Post(ERequest::kSetValue, identifier, normalized);
}

AAX_Result AAX_VController::PostTouchRequest(AAX_CParamID identifier)
{
  return Post(ERequest::kTouch, identifier, 0.0);
}

AAX_Result AAX_VController::PostReleaseRequest(AAX_CParamID identifier)
{
  return Post(ERequest::kRelease, identifier, 0.0);
}

AAX_Result AAX_VController::Post(ERequest kind, AAX_CParamID identifier, double normalized)
{
  // A null identifier is refused before the lock is taken, and nothing is queued.
  if (!identifier)
    return AAX_ERROR_INVALID_PARAMETER_ID;
  const std::lock_guard<std::mutex> lock(mRequestLock);
  // The identifier is copied into the request's std::string, so the request stays valid after the
  // plug-in's string is gone.
  mRequests.push_back(Request{kind, identifier, normalized});
  return AAX_SUCCESS;
}

void AAX_VController::SetSampleRate(AAX_CSampleRate sampleRate)
{
  mSampleRate.store(sampleRate, std::memory_order_relaxed);
}

std::vector<AAX_VController::Request> AAX_VController::TakeRequests()
{
  std::vector<Request> taken;
  const std::lock_guard<std::mutex> lock(mRequestLock);
  // Swapping with an empty vector under the lock empties the queue in one step and gives the
  // caller the requests in posting order; later posts start a new queue.
  taken.swap(mRequests);
  return taken;
}

std::vector<AAX_VController::Request> AAX_VController::EchoRequests(AAX_IEffectParameters& effect)
{
  std::vector<Request> taken = TakeRequests();
  // Touch and release requests are returned to the caller but not passed to the effect.
  for (const Request& request : taken)
  {
    if (request.mKind == ERequest::kSetValue)
      effect.UpdateParameterNormalizedValue(request.mIdentifier.c_str(), request.mValue,
                                            AAX_eUpdateSource_Parameter);
  }
  return taken;
}

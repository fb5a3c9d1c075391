/*
 * Connects the plug-in to the AAX host. Each plug-in parameter becomes a host parameter named "1"
 * .. "N", with a taper chosen by its shape. Host updates reach the plug-in through
 * SetParameterValueFromHost, and editor gestures go back to the host under the same identifiers.
 * State is one chunk keyed by the unique ID, serialised on each request and restored through the
 * delegate's reset and restore paths. Audio is copied from the host's float channels into double
 * buffers, processed and copied back, while per-channel delay lines as long as the reported
 * latency carry bypassed audio.
 */
#include "iplug/IPlugAAX.h"

#include "aax/AAX_CBinaryTaperDelegate.h"
#include "aax/AAX_CLinearTaperDelegate.h"
#include "aax/AAX_CLogTaperDelegate.h"
#include "aax/AAX_CNumberDisplayDelegate.h"
#include "aax/AAX_CParameter.h"
#include "aax/AAX_CPowCurveTaperDelegate.h"
#include "aax/AAX_CStringDisplayDelegate.h"
#include "aax/AAX_IController.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>

namespace iplug
{

namespace
{
constexpr int kDisplayDecimals = 2;

// The plug-in parameter index of a host identifier "1" .. "N", or -1.
int ParamIndexFromID(AAX_CParamID identifier, int nParams)
{
  if (!identifier)
    return -1;
  const char* end = identifier + std::strlen(identifier);
  int number = 0;
  const auto [ptr, ec] = std::from_chars(identifier, end, number);
  if (ec != std::errc() || ptr != end || number < 1 || number > nParams)
    return -1;
  return number - 1;
}

std::unique_ptr<AAX_IParameter> MakeHostParameter(const IParam& param, const std::string& identifier)
{
  const bool automatable = param.GetCanAutomate();
  if (param.Type() == IParam::kTypeEnum)
  {
    // Enum values run from 0 to max, so a max of 3 gives four steps; only values with a display
    // text get an entry in the host's string list.
    const int count = static_cast<int>(param.GetMax()) + 1;
    std::vector<std::pair<int, std::string>> texts;
    for (int v = 0; v < count; ++v)
      if (const char* text = param.GetDisplayText(v))
        texts.emplace_back(v, text);
    auto hostParam = std::make_unique<AAX_CParameter<int>>(
        identifier.c_str(), param.GetName(), static_cast<int>(param.GetDefault()),
        AAX_CLinearTaperDelegate<int>(static_cast<int>(param.GetMin()), static_cast<int>(param.GetMax())),
        AAX_CStringDisplayDelegate<int>(texts), automatable);
    hostParam->SetNumberOfSteps(count);
    hostParam->SetType(AAX_eParameterType_Discrete);
    return hostParam;
  }

  // The taper follows the shape: ShapeExp becomes a log taper, ShapePowCurve a power-curve taper
  // with the same exponent, and any other shape a linear taper.
  const AAX_CNumberDisplayDelegate<double> display(kDisplayDecimals, param.GetLabel());
  const double min = param.GetMin(), max = param.GetMax();
  const IParam::Shape& shape = param.GetShape();
  std::unique_ptr<AAX_CParameter<double>> hostParam;
  if (dynamic_cast<const IParam::ShapeExp*>(&shape))
    hostParam = std::make_unique<AAX_CParameter<double>>(identifier.c_str(), param.GetName(), param.GetDefault(),
                                                         AAX_CLogTaperDelegate<double>(min, max), display, automatable);
  else if (const auto* pow = dynamic_cast<const IParam::ShapePowCurve*>(&shape))
    hostParam = std::make_unique<AAX_CParameter<double>>(identifier.c_str(), param.GetName(), param.GetDefault(),
                                                         AAX_CPowCurveTaperDelegate<double>(min, max, pow->mShape),
                                                         display, automatable);
  else
    hostParam = std::make_unique<AAX_CParameter<double>>(identifier.c_str(), param.GetName(), param.GetDefault(),
                                                         AAX_CLinearTaperDelegate<double>(min, max), display, automatable);
  hostParam->SetNumberOfSteps(128);
  hostParam->SetType(AAX_eParameterType_Continuous);
  return hostParam;
}
} // namespace

IPlugAAX::IPlugAAX(const InstanceInfo&, const Config& config) : IPlugAPIBase(config), IPlugProcessor(config)
{
  // Buffers are sized to each direction's largest channel count. There is one bypass line per
  // input channel, each of length zero until SetLatency.
  mInData.resize(static_cast<size_t>(MaxNChannels(kInput)));
  mOutData.resize(static_cast<size_t>(MaxNChannels(kOutput)));
  mInPtrs.resize(mInData.size());
  mOutPtrs.resize(mOutData.size());
  mBypassDelay.resize(mInData.size());
  // Until EffectInit reads the host's stem format, the stem is taken to carry every input channel.
  mStemChannels = MaxNChannels(kInput);
  ResizeBuffers(GetBlockSize());
  // Identifiers are 1-based decimal strings, the inverse of ParamIndexFromID.
  for (int i = 0; i < config.nParams; ++i)
    mParamIDs.push_back(std::to_string(i + 1));
}

IPlugAAX::~IPlugAAX() = default;

void IPlugAAX::ReclaimMemory()
{
  StopTimer();
  AAX_CIPlugParameters::ReclaimMemory();
}

AAX_IEffectParameters* IPlugAAX::Create()
{
  // A create procedure answers null when it could not make an instance; an allocation failure stays
  // inside the module, and a plug-in already made is released again.
  IPlugAAX* plug = nullptr;
  try
  {
    plug = MakePlug(InstanceInfo());
    if (!plug)
      return nullptr;
    plug->StartTimer();
  }
  catch (const std::bad_alloc&)
  {
    if (plug)
      static_cast<AAX_CIPlugParameters*>(plug)->Release();
    return nullptr;
  }
  return static_cast<AAX_CIPlugParameters*>(plug);
}

AAX_Result IPlugAAX::EffectInit()
{
  AAX_CString bypassID;
  GetMasterBypassParameter(&bypassID);
  mMasterBypassID = bypassID;
  auto bypass = std::make_unique<AAX_CParameter<bool>>(
      bypassID.c_str(), "Master Bypass", false, AAX_CBinaryTaperDelegate(),
      AAX_CStringDisplayDelegate<bool>({{false, "bypass"}, {true, "on"}}), true);
  // The pointer is published only when the manager accepted the parameter, so RenderAudio loads
  // either null or a registered bypass.
  AAX_IParameter* bypassParam = bypass.get();
  if (mParameterManager.AddParameter(std::move(bypass)))
    mMasterBypass.store(bypassParam, std::memory_order_relaxed);

  for (int i = 0; i < NParams(); ++i)
    mParameterManager.AddParameter(MakeHostParameter(*GetParam(i), mParamIDs[static_cast<size_t>(i)]));

  AAX_IController* controller = Controller();
  AAX_CSampleRate sampleRate = GetSampleRate();
  AAX_EStemFormat stem = AAX_eStemFormat_Stereo;
  // Without a controller, the current sample rate is used. When the stem query fails,
  // mStemChannels keeps its previous count.
  if (controller)
  {
    controller->GetSampleRate(&sampleRate);
    if (controller->GetInputStemFormat(&stem) == AAX_SUCCESS)
      mStemChannels = AAX_StemFormatChannelCount(stem);
  }
  return InitialiseWithSampleRate(sampleRate);
}

bool IPlugAAX::IsUsableSampleRate(double sampleRate)
{
  return sampleRate >= kMinSampleRate && sampleRate <= kMaxSampleRate; // false for NaN
}

AAX_Result IPlugAAX::InitialiseWithSampleRate(double sampleRate)
{
  // An unusable rate keeps the old rate, but OnReset still runs and the host gets an error.
  const bool usable = IsUsableSampleRate(sampleRate);
  if (usable)
    SetSampleRate(sampleRate);
  OnReset();
  return usable ? AAX_SUCCESS : AAX_ERROR_INVALID_ARGUMENT;
}

AAX_Result IPlugAAX::UpdateParameterNormalizedValue(AAX_CParamID identifier, double normalized,
                                                    AAX_EUpdateSource source)
{
  AAX_IParameter* hostParam = mParameterManager.GetParameterByID(identifier);
  if (!hostParam)
    return AAX_ERROR_INVALID_PARAMETER_ID;
  if (std::isnan(normalized))
    return AAX_ERROR_INVALID_ARGUMENT;
  hostParam->SetNormalizedValue(normalized);
  // The host parameter always takes the value. Only identifiers that parse to 1 .. N also reach a
  // plug-in parameter.
  const int paramIdx = ParamIndexFromID(identifier, NParams());
  if (paramIdx >= 0)
    SetParameterValueFromHost(paramIdx, normalized);
  return AAX_CEffectParameters::UpdateParameterNormalizedValue(identifier, normalized, source);
}

void IPlugAAX::BeginInformHostOfParamChange(int paramIdx)
{
  TouchParameter(mParamIDs[static_cast<size_t>(paramIdx)].c_str());
}

void IPlugAAX::InformHostOfParamChange(int paramIdx, double normalizedValue)
{
  // Values outside [0, 1] are clamped before they reach the host.
  SetParameterNormalizedValue(mParamIDs[static_cast<size_t>(paramIdx)].c_str(), std::clamp(normalizedValue, 0.0, 1.0));
}

void IPlugAAX::EndInformHostOfParamChange(int paramIdx)
{
  ReleaseParameter(mParamIDs[static_cast<size_t>(paramIdx)].c_str());
}

AAX_Result IPlugAAX::GetNumberOfChunks(std::int32_t* numChunks) const
{
  if (!numChunks)
    return AAX_ERROR_NULL_OBJECT;
  *numChunks = 1;
  return AAX_SUCCESS;
}

AAX_Result IPlugAAX::GetChunkIDFromIndex(std::int32_t index, AAX_CTypeID* chunkID) const
{
  if (!chunkID)
    return AAX_ERROR_NULL_OBJECT;
  if (index != 0)
  {
    *chunkID = 0;
    return AAX_ERROR_INVALID_CHUNK_INDEX;
  }
  *chunkID = static_cast<AAX_CTypeID>(GetUniqueID());
  return AAX_SUCCESS;
}

AAX_Result IPlugAAX::GetChunkSize(AAX_CTypeID chunkID, std::uint32_t* size) const
{
  if (!size)
    return AAX_ERROR_NULL_OBJECT;
  if (chunkID != static_cast<AAX_CTypeID>(GetUniqueID()))
  {
    *size = 0;
    return AAX_ERROR_INVALID_CHUNK_ID;
  }
  // The size comes from a full serialisation, the same one GetChunk makes, so the two agree while
  // the state is unchanged between the calls.
  IByteChunk state;
  SerializeState(state);
  *size = static_cast<std::uint32_t>(state.Size());
  return AAX_SUCCESS;
}

AAX_Result IPlugAAX::GetChunk(AAX_CTypeID chunkID, AAX_SPlugInChunk* chunk) const
{
  if (!chunk)
    return AAX_ERROR_NULL_OBJECT;
  if (chunkID != static_cast<AAX_CTypeID>(GetUniqueID()))
    return AAX_ERROR_INVALID_CHUNK_ID;
  IByteChunk state;
  SerializeState(state);
  chunk->mSize = state.Size();
  // chunk->mData must hold at least as many bytes as GetChunkSize reported for the same state.
  std::memcpy(chunk->mData, state.GetData(), static_cast<size_t>(state.Size()));
  return AAX_SUCCESS;
}

AAX_Result IPlugAAX::SetChunk(AAX_CTypeID chunkID, const AAX_SPlugInChunk* chunk)
{
  if (!chunk)
    return AAX_ERROR_NULL_OBJECT;
  if (chunkID != static_cast<AAX_CTypeID>(GetUniqueID()))
    return AAX_ERROR_INVALID_CHUNK_ID;
  IByteChunk state;
  // A chunk of size 0 or less hands RestoreState an empty buffer.
  if (chunk->mSize > 0)
    state.PutBytes(chunk->mData, static_cast<size_t>(chunk->mSize));
  RestoreState(state);
  CountChange();
  return AAX_SUCCESS;
}

AAX_Result IPlugAAX::CompareActiveChunk(const AAX_SPlugInChunk* chunk, AAX_CBoolean* isEqual) const
{
  if (!chunk || !isEqual)
    return AAX_ERROR_NULL_OBJECT;
  *isEqual = 1;
  if (chunk->mChunkID != static_cast<AAX_CTypeID>(GetUniqueID()))
    return AAX_SUCCESS;
  IByteChunk stored;
  if (chunk->mSize > 0)
    stored.PutBytes(chunk->mData, static_cast<size_t>(chunk->mSize));
  // Reads one double per parameter at offset 8 i, in index order. Both values are narrowed to
  // float, and they must differ by less than 1e-5. So 0.5 and 0.500001 compare equal, while a NaN
  // difference fails the test.
  for (int i = 0; i < NParams(); ++i)
  {
    double value = 0.0;
    if (stored.GetDouble(value, 8 * i) < 0)
    {
      *isEqual = 0;
      break;
    }
    const float difference = static_cast<float>(GetParam(i)->Value()) - static_cast<float>(value);
    if (!(std::fabs(static_cast<double>(difference)) < 1e-5))
    {
      *isEqual = 0;
      break;
    }
  }
  return AAX_SUCCESS;
}

void IPlugAAX::RestoreState(const IByteChunk& chunk)
{
  // Values are read first. Then OnParamChange runs for each parameter with kPresetRecall, the host
  // is told every new normalised value, and the editor side's update is queued for the
  // user-interface thread.
  UnserializeState(chunk, 0);
  OnParamReset(kPresetRecall);
  for (int i = 0; i < NParams(); ++i)
    InformHostOfParamChange(i, GetParam(i)->GetNormalized());
  OnRestoreState();
}

void IPlugAAX::ResizeBuffers(int nFrames)
{
  // Each buffer is refilled with zeros at the new length, and its pointer is taken again because
  // assign may reallocate.
  for (size_t c = 0; c < mInData.size(); ++c)
  {
    mInData[c].assign(static_cast<size_t>(nFrames), 0.0);
    mInPtrs[c] = mInData[c].data();
  }
  for (size_t c = 0; c < mOutData.size(); ++c)
  {
    mOutData[c].assign(static_cast<size_t>(nFrames), 0.0);
    mOutPtrs[c] = mOutData[c].data();
  }
}

void IPlugAAX::RenderAudio(AAX_SIPlugRenderInfo* renderInfo)
{
  // The channel count is the stem's, as read in EffectInit or set in the constructor.
  RenderAudio(renderInfo->mAudioInputs, renderInfo->mAudioOutputs, mStemChannels, *renderInfo->mNumSamples);
}

void IPlugAAX::RenderAudio(const float* const* inputs, float* const* outputs, int nStemChannels, int nFrames)
{
  // Buffers grow only for a block larger than the current block size. OnReset then runs with the
  // new size already set.
  if (nFrames > GetBlockSize())
  {
    // Buffers first: when growing fails, the block size stays one that every buffer holds.
    ResizeBuffers(nFrames);
    SetBlockSize(nFrames);
    OnReset();
  }
  SetChannelConnections(kInput, nStemChannels);
  SetChannelConnections(kOutput, nStemChannels);

  // Channel counts are cut to what the plug-in has: a six-channel stem into a two-in, two-out
  // plug-in uses two of each. Plug-in inputs beyond the stem are fed zeros.
  const int frames = std::max(nFrames, 0);
  const int nIn = std::min(nStemChannels, MaxNChannels(kInput));
  const int nOut = std::min(nStemChannels, MaxNChannels(kOutput));
  const AAX_IParameter* masterBypass = mMasterBypass.load(std::memory_order_relaxed);
  const bool bypassed = masterBypass && masterBypass->GetNormalizedValue() >= 0.5;
  // The delay runs on every block, bypassed or not, so its lines always hold the latest input and
  // switching bypass on replays it at the reported latency.
  RunBypassDelay(inputs, outputs, std::min(nIn, nOut), frames, bypassed);
  if (bypassed)
    return;

  for (int c = 0; c < MaxNChannels(kInput); ++c)
  {
    sample* in = mInPtrs[static_cast<size_t>(c)];
    if (c < nIn)
      std::copy_n(inputs[c], frames, in);
    else
      std::fill_n(in, frames, 0.0);
  }

  ProcessBlock(mInPtrs.data(), mOutPtrs.data(), nFrames);

  for (int c = 0; c < nOut; ++c)
  {
    const sample* out = mOutPtrs[static_cast<size_t>(c)];
    // Only the first nOut host outputs are written, each narrowed from sample to float.
    std::transform(out, out + frames, outputs[c], [](sample v) { return static_cast<float>(v); });
  }
}

void IPlugAAX::RunBypassDelay(const float* const* inputs, float* const* outputs, int nChannels, int nFrames,
                              bool bypassed)
{
  const int length = static_cast<int>(mBypassDelay.empty() ? 0 : mBypassDelay[0].size());
  if (length == 0)
  {
    if (bypassed)
      for (int c = 0; c < nChannels; ++c)
        std::copy_n(inputs[c], nFrames, outputs[c]);
    return;
  }
  // Spans that end at the end of the line or of the block: within one, no slot is met twice, so the
  // delayed samples go out and the new ones take their place as whole runs. A host may render in
  // place (an output channel the same buffer as its input).
  int pos = mBypassDelayPos;
  for (int done = 0; done < nFrames;)
  {
    // With length 4, pos 3 and 6 frames, the spans are 1 (pos wraps to 0), then 4 (wraps again),
    // then 1, which leaves pos at 1.
    const int span = std::min(nFrames - done, length - pos);
    for (int c = 0; c < nChannels; ++c)
    {
      float* slots = mBypassDelay[static_cast<size_t>(c)].data() + pos;
      const float* in = inputs[c] + done;
      float* out = outputs[c] + done;
      if (!bypassed)
        std::copy_n(in, span, slots);
      else if (out == in)
        std::swap_ranges(slots, slots + span, out);
      else
      {
        std::copy_n(slots, span, out);
        std::copy_n(in, span, slots);
      }
    }
    pos = pos + span < length ? pos + span : 0;
    done += span;
  }
  // With no channels nothing was written, so the position stays in step with the lines' contents.
  if (nChannels > 0)
    mBypassDelayPos = pos;
}

void IPlugAAX::SetLatency(int samples)
{
  // Storage first: when growing fails, nothing has changed (every line keeps the common length the
  // bypass reads them with, and the latency stays unreported, so the caller's next attempt reports it).
  const auto length = static_cast<size_t>(std::max(samples, 0));
  for (auto& line : mBypassDelay)
    line.reserve(length);
  if (AAX_IController* controller = Controller())
    controller->SetSignalLatency(samples);
  IPlugProcessor::SetLatency(samples);
  // The lines are cleared to silence at the new length and the position is reset, so a bypass
  // right after this outputs zeros for the first latency samples.
  for (auto& line : mBypassDelay)
    line.assign(length, 0.0f);
  mBypassDelayPos = 0;
}

} // namespace iplug

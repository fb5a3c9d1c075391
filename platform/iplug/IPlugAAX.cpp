#include "iplug/IPlugAAX.h"

#include <algorithm>

namespace iplug
{

IPlugAAX::IPlugAAX(const InstanceInfo&, const Config& config) : IPlugAPIBase(config), IPlugProcessor(config)
{
  mInData.resize(static_cast<size_t>(MaxNChannels(kInput)));
  mOutData.resize(static_cast<size_t>(MaxNChannels(kOutput)));
  mInPtrs.resize(mInData.size());
  mOutPtrs.resize(mOutData.size());
  ResizeBuffers(GetBlockSize());
}

void IPlugAAX::ResizeBuffers(int nFrames)
{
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

void IPlugAAX::InitialiseWithSampleRate(double sampleRate)
{
  SetSampleRate(sampleRate);
  OnReset();
}

void IPlugAAX::RenderAudio(const float* const* inputs, float* const* outputs, int nStemChannels, int nFrames)
{
  if (nFrames > GetBlockSize())
  {
    SetBlockSize(nFrames);
    ResizeBuffers(nFrames);
    OnReset();
  }
  SetChannelConnections(kInput, nStemChannels);
  SetChannelConnections(kOutput, nStemChannels);

  const int frames = std::max(nFrames, 0);
  const int nIn = std::min(nStemChannels, MaxNChannels(kInput));
  const int nOut = std::min(nStemChannels, MaxNChannels(kOutput));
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
    std::transform(out, out + frames, outputs[c], [](sample v) { return static_cast<float>(v); });
  }
}

void IPlugAAX::SetLatency(int samples)
{
  ++mLatencyReports;
  IPlugProcessor::SetLatency(samples);
}

void IPlugAAX::RestoreState(const IByteChunk& chunk)
{
  UnserializeState(chunk, 0);
  OnParamReset(kPresetRecall);
  for (int i = 0; i < NParams(); ++i)
    InformHostOfParamChange(i, GetParam(i)->GetNormalized());
  OnRestoreState();
}

} // namespace iplug

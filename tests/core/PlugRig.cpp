#include "PlugRig.h"

#include <algorithm>

PlugRig::PlugRig(double sampleRate) : mPlug(static_cast<Quendale*>(iplug::MakePlug(iplug::InstanceInfo())))
{
  mPlug->InitialiseWithSampleRate(sampleRate);
  // As a host does after initialising: every parameter set once, which derives every value.
  for (int i = 0; i < kNumParams; ++i)
    mPlug->SetParameterFromHost(i, mPlug->GetParam(i)->GetNormalized());
}

void PlugRig::Set(int paramIdx, double value)
{
  mPlug->SetParameterFromHost(paramIdx, mPlug->GetParam(paramIdx)->ToNormalized(value));
}

std::vector<std::vector<float>> PlugRig::Render(const std::vector<std::vector<float>>& input)
{
  const int nChans = static_cast<int>(input.size());
  const int nFrames = static_cast<int>(input[0].size());
  std::vector<std::vector<float>> output(input.size(), std::vector<float>(input[0].size()));
  std::vector<const float*> in;
  std::vector<float*> out;
  for (int c = 0; c < nChans; ++c)
  {
    in.push_back(input[c].data());
    out.push_back(output[c].data());
  }
  mPlug->RenderAudio(in.data(), out.data(), nChans, nFrames);
  return output;
}

std::vector<std::vector<float>> PlugRig::RenderInBlocks(const std::vector<std::vector<float>>& input, int blockSize)
{
  const size_t total = input[0].size();
  std::vector<std::vector<float>> output(input.size());
  for (size_t start = 0; start < total; start += static_cast<size_t>(blockSize))
  {
    const size_t n = std::min(total - start, static_cast<size_t>(blockSize));
    std::vector<std::vector<float>> block;
    for (const auto& channel : input)
      block.emplace_back(channel.begin() + static_cast<long>(start), channel.begin() + static_cast<long>(start + n));
    const auto rendered = Render(block);
    for (size_t c = 0; c < input.size(); ++c)
      output[c].insert(output[c].end(), rendered[c].begin(), rendered[c].end());
  }
  return output;
}

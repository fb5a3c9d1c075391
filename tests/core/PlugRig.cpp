/*
 * Drives one plug-in instance through a test host: chosen parameters are applied before
 * initialising, and then every parameter is set once. Render hands whole channel arrays to the
 * render call. RenderInBlocks renders consecutive slices on the same instance, so its state
 * carries across blocks.
 */
#include "PlugRig.h"

#include <algorithm>
#include <string>

PlugRig::PlugRig(double sampleRate, std::vector<std::pair<int, double>> beforeInit)
    : mHost(sampleRate, AAX_eStemFormat_Stereo, AAX_eStemFormat_Stereo),
      mPlug(static_cast<Quendale*>(iplug::MakePlug(iplug::InstanceInfo())))
{
  mPlug->StartTimer(); // as the host wrapper's create procedure does
  // Values given before Initialize reach the plug-in as normalised host values, in the order
  // given.
  for (const auto& [paramIdx, value] : beforeInit)
    mPlug->SetParameterFromHost(paramIdx, mPlug->GetParam(paramIdx)->ToNormalized(value));
  mPlug->Initialize(&mHost);
  // As a host does after initialising: every parameter set once, which derives every value.
  for (int i = 0; i < kNumParams; ++i)
    Set(i, mPlug->GetParam(i)->Value());
}

PlugRig::~PlugRig() { mPlug->Uninitialize(); }

int PlugRig::ReportedLatency() const
{
  std::int32_t latency = -1;
  mHost.GetSignalLatency(&latency);
  return latency;
}

void PlugRig::Set(int paramIdx, double value)
{
  // The host-side identifier is the parameter index plus one, as a decimal string: index 0 becomes
  // "1".
  const std::string id = std::to_string(paramIdx + 1);
  mPlug->UpdateParameterNormalizedValue(id.c_str(), mPlug->GetParam(paramIdx)->ToNormalized(value),
                                        AAX_eUpdateSource_Parameter);
}

Channels PlugRig::Render(const Channels& input)
{
  const int nChans = static_cast<int>(input.size());
  // Every channel is taken to be as long as channel 0.
  const int nFrames = static_cast<int>(input[0].size());
  Channels output(input.size(), std::vector<float>(input[0].size()));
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

Channels PlugRig::RenderInBlocks(const Channels& input, int blockSize)
{
  const size_t total = input[0].size();
  Channels output(input.size());
  for (size_t start = 0; start < total; start += static_cast<size_t>(blockSize))
  {
    // The last block may be shorter: 1000 frames in blocks of 256 give 256, 256, 256 and 232.
    const size_t n = std::min(total - start, static_cast<size_t>(blockSize));
    Channels block;
    for (const auto& channel : input)
      block.emplace_back(channel.begin() + static_cast<long>(start), channel.begin() + static_cast<long>(start + n));
    const auto rendered = Render(block);
    for (size_t c = 0; c < input.size(); ++c)
      output[c].insert(output[c].end(), rendered[c].begin(), rendered[c].end());
  }
  return output;
}

/*
 * Implements the processor's channel layout. The constructor parses the configuration's
 * channel-I/O string into the list of configurations and sizes the input and output connection
 * flags to the largest totals found, all flags starting unconnected. SetChannelConnections later
 * marks a leading run of them connected. IsChannelConnected and the default ProcessBlock read
 * those sizes and flags.
 */
#include "iplug/IPlugProcessor.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <string>

namespace iplug
{

int IOConfig::NChansOnBusSAFE(ERoute direction, int busIdx) const
{
  const auto& buses = direction == kInput ? mBusChansIn : mBusChansOut;
  // An index outside the list, a negative one included, yields 0 instead of reading past the
  // vector.
  return busIdx >= 0 && busIdx < static_cast<int>(buses.size()) ? buses[static_cast<size_t>(busIdx)] : 0;
}

int IOConfig::GetTotalNChannels(ERoute direction) const
{
  const auto& buses = direction == kInput ? mBusChansIn : mBusChansOut;
  int total = 0;
  for (int n : buses)
    total += n;
  return total;
}

IPlugProcessor::IPlugProcessor(const Config& config) : mLatency(config.latency)
{
  int nIn = 0, nOut = 0, nInBuses = 0, nOutBuses = 0;
  ParseChannelIOStr(config.channelIOStr.c_str(), mIOConfigs, nIn, nOut, nInBuses, nOutBuses);
  // The sizes are the largest totals over all configurations, so "1-1 2-2" gives two input and two
  // output flags.
  mInConnected.assign(static_cast<size_t>(nIn), false);
  mOutConnected.assign(static_cast<size_t>(nOut), false);
}

void IPlugProcessor::ProcessBlock(sample** inputs, sample** outputs, int nFrames)
{
  // Default: pass the connected inputs through.
  const int nChans = std::min(MaxNChannels(kInput), MaxNChannels(kOutput));
  // Every channel index below the smaller of the two list sizes is copied, whatever its connection
  // flag says.
  for (int c = 0; c < nChans; ++c)
    std::copy_n(inputs[c], std::max(nFrames, 0), outputs[c]);
}

bool IPlugProcessor::IsChannelConnected(ERoute direction, int chIdx) const
{
  const auto& channels = Channels(direction);
  return chIdx >= 0 && chIdx < static_cast<int>(channels.size()) && channels[static_cast<size_t>(chIdx)];
}

void IPlugProcessor::SetChannelConnections(ERoute direction, int nConnected)
{
  auto& channels = direction == kInput ? mInConnected : mOutConnected;
  for (size_t i = 0; i < channels.size(); ++i)
    channels[i] = static_cast<int>(i) < nConnected;
}

int IPlugProcessor::ParseChannelIOStr(const char* IOStr, std::vector<IOConfig>& channelIOList, int& totalNInChans,
                                      int& totalNOutChans, int& totalNInBuses, int& totalNOutBuses)
{
  channelIOList.clear();
  totalNInChans = totalNOutChans = totalNInBuses = totalNOutBuses = 0;
  // A null string parses as empty: no configurations and all four totals zero.
  const std::string text = IOStr ? IOStr : "";
  size_t pos = 0;
  while (pos < text.size())
  {
    while (pos < text.size() && std::isspace(static_cast<unsigned char>(text[pos])))
      ++pos;
    // Only a space ends a token; other whitespace is skipped only before a token starts.
    const size_t end = std::min(text.find(' ', pos), text.size());
    // Trailing whitespace leaves pos at the end, so the token is empty and parsing stops.
    if (end == pos)
      break;
    const std::string token = text.substr(pos, end - pos);
    pos = end;

    const size_t dash = token.find('-');
    // A token without '-' is not a configuration and is skipped.
    if (dash == std::string::npos)
      continue;
    IOConfig config;
    auto parseBuses = [](const std::string& side, std::vector<int>& buses) {
      size_t start = 0;
      // Using <= also reads the part after the last dot, so "2.1" gives buses of 2 and 1; an empty
      // side yields one empty part, which from_chars rejects, so that side has no bus.
      while (start <= side.size())
      {
        const size_t dot = std::min(side.find('.', start), side.size());
        const std::string count = side.substr(start, dot - start);
        int n = 0;
        if (std::from_chars(count.data(), count.data() + count.size(), n).ec == std::errc())
          buses.push_back(n);
        start = dot + 1;
      }
    };
    parseBuses(token.substr(0, dash), config.mBusChansIn);
    parseBuses(token.substr(dash + 1), config.mBusChansOut);

    totalNInChans = std::max(totalNInChans, config.GetTotalNChannels(kInput));
    totalNOutChans = std::max(totalNOutChans, config.GetTotalNChannels(kOutput));
    totalNInBuses = std::max(totalNInBuses, config.NBuses(kInput));
    totalNOutBuses = std::max(totalNOutBuses, config.NBuses(kOutput));
    channelIOList.push_back(std::move(config));
  }
  return static_cast<int>(channelIOList.size());
}

} // namespace iplug

#pragma once

#include "iplug/Config.h"
#include "iplug/IPlugConstants.h"

#include <vector>

namespace iplug
{

// One channel configuration: the channel count of each input bus and each output bus.
struct IOConfig
{
  std::vector<int> mBusChansIn;
  std::vector<int> mBusChansOut;

  int NBuses(ERoute direction) const
  {
    return static_cast<int>((direction == kInput ? mBusChansIn : mBusChansOut).size());
  }
  // Channels on bus busIdx, or 0 for a bus that does not exist.
  int NChansOnBusSAFE(ERoute direction, int busIdx) const;
  int GetTotalNChannels(ERoute direction) const;
};

// The audio side of a plug-in: sample rate, block size, latency, channel layout and the virtual
// audio callback.
class IPlugProcessor
{
public:
  explicit IPlugProcessor(const Config& config);
  virtual ~IPlugProcessor() = default;

  IPlugProcessor(const IPlugProcessor&) = delete;
  IPlugProcessor& operator=(const IPlugProcessor&) = delete;

  // The audio callback: nFrames samples per channel in and out. [audio thread]
  virtual void ProcessBlock(sample** inputs, sample** outputs, int nFrames);
  // Prepare for the current sample rate and block size. [host initialisation, or audio thread between blocks]
  virtual void OnReset() {}
  virtual void OnActivate(bool active) { (void)active; }

  double GetSampleRate() const { return mSampleRate; }
  int GetBlockSize() const { return mBlockSize; }
  // The latency last given to SetLatency (the configuration's until then).
  int GetLatency() const { return mLatency; }
  virtual void SetLatency(int samples) { mLatency = samples; }

  // Channels of the processor's input or output channel list (the most any configuration uses).
  int MaxNChannels(ERoute direction) const { return static_cast<int>(Channels(direction).size()); }
  bool IsChannelConnected(ERoute direction, int chIdx) const;
  int NIOConfigs() const { return static_cast<int>(mIOConfigs.size()); }
  const IOConfig* GetIOConfig(int idx) const { return &mIOConfigs[static_cast<size_t>(idx)]; }

  // Parses a channel-I/O string such as "1-1 2-2": configurations separated by blanks, inputs and
  // outputs by '-', buses by '.'. Returns the number of configurations and the largest totals.
  static int ParseChannelIOStr(const char* IOStr, std::vector<IOConfig>& channelIOList, int& totalNInChans,
                               int& totalNOutChans, int& totalNInBuses, int& totalNOutBuses);

protected:
  void SetSampleRate(double sampleRate) { mSampleRate = sampleRate; }
  void SetBlockSize(int blockSize) { mBlockSize = blockSize; }
  // Marks the first nConnected channels of a direction connected and the rest not.
  void SetChannelConnections(ERoute direction, int nConnected);

private:
  const std::vector<bool>& Channels(ERoute direction) const { return direction == kInput ? mInConnected : mOutConnected; }

  std::vector<IOConfig> mIOConfigs;
  std::vector<bool> mInConnected;
  std::vector<bool> mOutConnected;
  double mSampleRate = 44100.0;
  int mBlockSize = kDefaultBlockSize;
  int mLatency = 0;
};

} // namespace iplug

#pragma once

#include <cstdint>
#include <string>
#include <vector>

class SoundFileReader;

// A whole sound file in memory, one float buffer per channel, so that an audio thread can play it
// without touching the file.
class SoundBuffer
{
public:
  // Reads the rest of the file; on failure the error names the file and the reason, or the signal
  // that ended the load.
  bool Load(SoundFileReader& reader, std::string& error);

  int Channels() const { return static_cast<int>(mChannels.size()); }
  std::int64_t Frames() const
  {
    return mChannels.empty() ? 0 : static_cast<std::int64_t>(mChannels[0].size());
  }
  const float* Channel(int c) const { return mChannels[static_cast<std::size_t>(c)].data(); }
  // Samples that are not finite (NaN or infinite).
  std::int64_t NonFinite() const;

private:
  std::vector<std::vector<float>> mChannels;
};

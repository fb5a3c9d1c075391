/*
 * Loads every frame a SoundFileReader still gives into one growing vector per channel, reading in
 * fixed chunks through scratch buffers. An interrupt is checked before each chunk. NonFinite then
 * counts NaN and infinite samples over all channels.
 */
#include "host/SoundBuffer.h"

#include "host/InterruptGuard.h"
#include "host/SoundFileReader.h"

#include <cmath>

bool SoundBuffer::Load(SoundFileReader& reader, std::string& error)
{
  constexpr int kChunk = 65536;
  const auto nChannels = static_cast<std::size_t>(reader.Channels());
  // assign drops any earlier load, so calling Load again starts empty.
  mChannels.assign(nChannels, {});
  // Scratch buffers are allocated once; the reader writes into them through pointers.
  std::vector<std::vector<float>> chunk(nChannels, std::vector<float>(kChunk));
  std::vector<float*> pointers;
  for (auto& channel : chunk)
    pointers.push_back(channel.data());
  for (;;)
  {
    // A signal ends a long load as it ends a run, not taken for the end of playing that follows.
    if (InterruptGuard::Interrupted())
    {
      error = InterruptGuard::Describe();
      return false;
    }
    const int got = reader.Read(pointers.data(), kChunk, error);
    if (got < 0)
      return false;
    for (std::size_t c = 0; c < nChannels; ++c)
      mChannels[c].insert(mChannels[c].end(), chunk[c].begin(), chunk[c].begin() + got);
    // A short chunk, 0 included, means the end; a file of exactly 65536 frames needs a second read
    // that returns 0.
    if (got < kChunk)
      return true;
  }
}

std::int64_t SoundBuffer::NonFinite() const
{
  std::int64_t count = 0;
  for (const std::vector<float>& channel : mChannels)
    for (const float sample : channel)
      count += std::isfinite(sample) ? 0 : 1;
  return count;
}

/*
 * Writes repeatable test signals and hand-built WAVE headers to disk, and reads sound files back
 * into per-channel sample arrays through libsndfile. WriteSignal interleaves frames and lets
 * libsndfile encode them. ReadSound and ReadRawSound share one reader that deinterleaves into a
 * Sound, whose At and Peak scale both storage kinds to one range. WriteSparseWave builds a header
 * byte by byte with the little-endian helpers, then grows the file to its full length without
 * writing the silent samples.
 */
#include "SoundFiles.h"

#include "HostProgram.h"

#include <sndfile.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <random>
#include <unistd.h>

namespace
{
// Appends the low count bytes of value, least significant first: value 0x1234 with count 2 adds
// 0x34, then 0x12.
void PutLittle(std::vector<unsigned char>& bytes, std::uint64_t value, int count)
{
  for (int i = 0; i < count; ++i)
    bytes.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

// Appends exactly four characters and no terminator, so text must hold at least four.
void PutText(std::vector<unsigned char>& bytes, const char* text)
{
  for (int i = 0; i < 4; ++i)
    bytes.push_back(static_cast<unsigned char>(text[i]));
}
} // namespace

std::int64_t Sound::Frames() const
{
  // ReadSoundAs gives every channel the same length, so channel 0 gives the frame count; a Sound
  // with neither kind of data has 0 frames.
  if (!mInts.empty())
    return static_cast<std::int64_t>(mInts[0].size());
  return mFloats.empty() ? 0 : static_cast<std::int64_t>(mFloats[0].size());
}

double Sound::At(int c, std::int64_t f) const
{
  // c and f must lie within the stored channels and frames; nothing here checks them.
  const auto channel = static_cast<std::size_t>(c);
  const auto frame = static_cast<std::size_t>(f);
  if (!mInts.empty())
    return static_cast<double>(mInts[channel][frame]) / 2147483648.0;
  return static_cast<double>(mFloats[channel][frame]);
}

double Sound::Peak() const
{
  // The peak of an empty sound is 0.
  double peak = 0.0;
  for (int c = 0; c < mChannels; ++c)
    for (std::int64_t f = 0; f < Frames(); ++f)
      peak = std::max(peak, std::fabs(At(c, f)));
  return peak;
}

void WriteSignal(const std::string& path, ESignal signal, int rate, int channels, int subtype,
                 std::int64_t frames, int container)
{
  SF_INFO info{};
  info.samplerate = rate;
  info.channels = channels;
  // libsndfile takes the container and the subtype or'd into one format code.
  info.format = container | subtype;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  // ASSERT_NE returns from this void function on failure, so nothing more is written then.
  ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
  // Seeding from rate and channels makes the same arguments give the same noise, and so the same
  // file.
  std::mt19937 random(static_cast<unsigned>(rate + channels));
  std::uniform_real_distribution<double> noise(-1.0, 1.0);
  std::vector<double> interleaved(static_cast<std::size_t>(frames * channels));
  for (std::int64_t f = 0; f < frames; ++f)
    for (int c = 0; c < channels; ++c)
    {
      const double t = static_cast<double>(f) / rate;
      double v = 0.0;
      // Loud is a sine of amplitude 0.6 at 220 Hz for channel 0, 330 Hz for channel 1 and so on,
      // plus noise of at most 0.39, so |v| stays under 0.99; quiet is noise within ±0.1.
      if (signal == ESignal::kLoud)
        v = 0.6 * std::sin(2.0 * M_PI * (220.0 + 110.0 * c) * t) + 0.39 * noise(random);
      else
        v = 0.1 * noise(random);
      interleaved[static_cast<std::size_t>(f * channels + c)] = v;
    }
  // The count is in frames, so frames * channels doubles are written.
  ASSERT_EQ(sf_writef_double(file, interleaved.data(), frames), frames);
  sf_close(file);
}

namespace
{
bool ReadSoundAs(const std::string& path, SF_INFO info, Sound& sound)
{
  // info is a copy, zeroed for a file with a header and preset with format, rate and channels for
  // a raw file, as libsndfile needs for headerless data.
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  if (!file)
    return false;
  // sound is replaced only once the file opens, so a false return leaves the caller's Sound as it
  // was.
  sound = Sound();
  sound.mRate = info.samplerate;
  sound.mChannels = info.channels;
  sound.mFormat = info.format;
  const auto frames = static_cast<std::size_t>(info.frames);
  const auto channels = static_cast<std::size_t>(info.channels);
  const int subtype = info.format & SF_FORMAT_SUBMASK;
  // Double files are read as float too, so their samples are narrowed.
  if (subtype == SF_FORMAT_FLOAT || subtype == SF_FORMAT_DOUBLE)
  {
    std::vector<float> interleaved(frames * channels);
    sf_readf_float(file, interleaved.data(), info.frames);
    sound.mFloats.assign(channels, std::vector<float>(frames));
    for (std::size_t f = 0; f < frames; ++f)
      for (std::size_t c = 0; c < channels; ++c)
        sound.mFloats[c][f] = interleaved[f * channels + c];
  }
  else
  {
    std::vector<std::int32_t> interleaved(frames * channels);
    // sf_readf_int scales any integer subtype to the full 32-bit range, left-aligned: a 16-bit
    // sample lands in the top 16 bits.
    sf_readf_int(file, interleaved.data(), info.frames);
    sound.mInts.assign(channels, std::vector<std::int32_t>(frames));
    for (std::size_t f = 0; f < frames; ++f)
      for (std::size_t c = 0; c < channels; ++c)
        sound.mInts[c][f] = interleaved[f * channels + c];
  }
  sf_close(file);
  return true;
}
} // namespace

bool ReadSound(const std::string& path, Sound& sound) { return ReadSoundAs(path, SF_INFO{}, sound); }

bool ReadRawSound(const std::string& path, int format, int rate, int channels, Sound& sound)
{
  SF_INFO info{};
  info.format = format;
  info.samplerate = rate;
  info.channels = channels;
  return ReadSoundAs(path, info, sound);
}

bool WriteSparseWave(const std::string& path, std::int64_t frames, bool rf64)
{
  // Stereo 32-bit float takes 8 bytes per frame.
  const std::uint64_t data = static_cast<std::uint64_t>(frames) * 8;
  std::vector<unsigned char> bytes;
  PutText(bytes, rf64 ? "RF64" : "RIFF");
  PutLittle(bytes, 0xFFFFFFFFu, 4);
  PutText(bytes, "WAVE");
  if (rf64)
  {
    PutText(bytes, "ds64");
    // The ds64 body is 28 bytes: RIFF size (8), data size (8), sample count (8) and table length
    // (4, zero).
    PutLittle(bytes, 28, 4);
    // RIFF size is "WAVE" (4), the ds64 chunk (8 + 28 = 36), the fmt chunk (8 + 16 = 24), the data
    // header (8) and the samples.
    PutLittle(bytes, 4 + 36 + 24 + 8 + data, 8);
    PutLittle(bytes, data, 8);
    PutLittle(bytes, static_cast<std::uint64_t>(frames), 8);
    PutLittle(bytes, 0, 4);
  }
  PutText(bytes, "fmt ");
  PutLittle(bytes, 16, 4);
  // fmt fields: format tag 3 (IEEE float), 2 channels, 44100 Hz, 352800 bytes per second, an
  // 8-byte block and 32 bits per sample.
  for (const auto& [value, count] : std::vector<std::pair<std::uint64_t, int>>{
           {3, 2}, {2, 2}, {44100, 4}, {44100 * 8, 4}, {8, 2}, {32, 2}})
    PutLittle(bytes, value, count);
  PutText(bytes, "data");
  PutLittle(bytes, 0xFFFFFFFFu, 4);
  // Only the first frame's two samples are written; the rest of the data stays unwritten.
  for (const float sample : {0.5f, -0.25f})
    PutLittle(bytes, std::bit_cast<std::uint32_t>(sample), 4);
  WriteBytes(path, bytes);
  // The header is bytes.size() - 8 long (44 bytes for RIFF, 80 for RF64). truncate extends the
  // file with zeros to header plus data, e.g. 44 + 8 for one frame, which keeps the written frame.
  // The result is true only when that extension succeeds.
  return truncate(path.c_str(), static_cast<off_t>(bytes.size() - 8 + data)) == 0;
}

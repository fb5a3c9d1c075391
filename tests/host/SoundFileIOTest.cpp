// The host program's sound file reading and writing classes, on the lengths where containers' sizes
// run out.

#include "SoundFiles.h"

#include "HostProgram.h"
#include "host/PendingFile.h"
#include "host/SoundFileReader.h"
#include "host/SoundFileWriter.h"

#include <sndfile.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace
{

// Containers whose sizes are of 32 bits hold 4 GiB; a WAV file longer than that becomes RF64, other
// such files are refused before anything is written.
TEST(SoundFileWriter, LengthsPast4GiB)
{
  struct LengthCase
  {
    int mFormat;
    std::int64_t mFrames; // stereo, at 44.1 kHz; negative: not known beforehand
    int mFitted;          // the format to write, or 0 for a refusal
  };
  constexpr int kWav16 = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  constexpr int kRF64_16 = SF_FORMAT_RF64 | SF_FORMAT_PCM_16;
  const LengthCase cases[] = {
      // 44 header bytes and 4 bytes a frame: the last that fits, and the first that does not.
      {kWav16, 1073741812, kWav16},
      {kWav16, 1073741813, kRF64_16},
      {SF_FORMAT_WAV | SF_FORMAT_FLOAT, 540000000, SF_FORMAT_RF64 | SF_FORMAT_FLOAT},
      {SF_FORMAT_WAV | SF_FORMAT_FLOAT, 500000000, SF_FORMAT_WAV | SF_FORMAT_FLOAT},
      {SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 1000000000, SF_FORMAT_AIFF | SF_FORMAT_PCM_16},
      {SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 1073741813, 0},
      {SF_FORMAT_AU | SF_FORMAT_FLOAT, 540000000, 0},
      {SF_FORMAT_WAVEX | SF_FORMAT_FLOAT, 540000000, SF_FORMAT_RF64 | SF_FORMAT_FLOAT},
      {SF_FORMAT_WAVEX | SF_FORMAT_PCM_24, 1000000, SF_FORMAT_WAVEX | SF_FORMAT_PCM_24},
      {SF_FORMAT_W64 | SF_FORMAT_FLOAT, 5000000000, SF_FORMAT_W64 | SF_FORMAT_FLOAT},
      {SF_FORMAT_CAF | SF_FORMAT_PCM_24, 5000000000, SF_FORMAT_CAF | SF_FORMAT_PCM_24},
      {SF_FORMAT_FLAC | SF_FORMAT_PCM_24, 5000000000, SF_FORMAT_FLAC | SF_FORMAT_PCM_24},
      // Checked as the file grows instead.
      {kWav16, -1, kWav16},
      {SF_FORMAT_AIFF | SF_FORMAT_PCM_16, -1, SF_FORMAT_AIFF | SF_FORMAT_PCM_16},
      {SF_FORMAT_WAV | SF_FORMAT_IMA_ADPCM, 5000000000, SF_FORMAT_WAV | SF_FORMAT_IMA_ADPCM},
  };
  for (const LengthCase& c : cases)
  {
    SCOPED_TRACE(std::to_string(c.mFormat) + ", " + std::to_string(c.mFrames) + " frames");
    int format = c.mFormat;
    std::string error;
    const bool fits = SoundFileWriter::FitLength("out", 44100, 2, c.mFrames, format, error);
    EXPECT_EQ(fits, c.mFitted != 0) << error;
    if (fits)
      EXPECT_EQ(format, c.mFitted);
    else
      EXPECT_NE(error.find("passes the 4 GiB"), std::string::npos) << error;
  }
}

// A file's bytes with the time libsndfile stamps into a PEAK chunk (float WAV) cleared.
std::vector<unsigned char> WithoutPeakTime(std::vector<unsigned char> bytes)
{
  const std::string text(bytes.begin(), bytes.end());
  const std::size_t peak = text.find("PEAK");
  if (peak != std::string::npos && peak + 16 <= bytes.size())
    std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(peak + 12), 4, 0);
  return bytes;
}

// A file of the format written by libsndfile itself: the frames as left-aligned integers (PCM) or
// floats.
void WriteReference(const std::string& path, int format, int channels, const std::vector<float>& frames)
{
  SF_INFO info{};
  info.samplerate = 44100;
  info.channels = channels;
  info.format = format;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
  const sf_count_t count = static_cast<sf_count_t>(frames.size()) / channels;
  if ((format & SF_FORMAT_SUBMASK) == SF_FORMAT_FLOAT)
    EXPECT_EQ(sf_writef_float(file, frames.data(), count), count);
  else
  {
    std::vector<int> ints;
    for (const float value : frames)
      ints.push_back(static_cast<int>(std::ldexp(static_cast<double>(value), 31)));
    EXPECT_EQ(sf_writef_int(file, ints.data(), count), count);
  }
  sf_close(file);
}

// A WAV file whose length is not known beforehand is written as plain WAV, byte for byte as before,
// while it fits what WAV holds, and becomes RF64 (as libsndfile writes RF64) once it passes that.
// The limit is lowered to a few kB to show the decision at its boundary.
TEST(SoundFileWriter, WavPastWhatItHoldsBecomesRF64)
{
  constexpr int kFrames = 1001; // odd: 24-bit mono audio ends on a pad byte
  for (const int container : {SF_FORMAT_WAV, SF_FORMAT_WAVEX})
    for (const int subtype : {SF_FORMAT_PCM_16, SF_FORMAT_PCM_24, SF_FORMAT_FLOAT})
      for (const int channels : {1, 2})
      {
        const int format = container | subtype;
        SCOPED_TRACE(std::to_string(format) + ", " + std::to_string(channels) + " channel(s)");
        // Samples on the 16-bit grid, which every format here stores exactly.
        std::vector<std::vector<float>> planes(static_cast<std::size_t>(channels));
        std::vector<float> interleaved;
        for (int f = 0; f < kFrames; ++f)
          for (int c = 0; c < channels; ++c)
          {
            const float value = static_cast<float>((f * 37 + c * 1000) % 65536 - 32768) / 32768.0f;
            planes[static_cast<std::size_t>(c)].push_back(value);
            interleaved.push_back(value);
          }
        const float* pointers[] = {planes[0].data(), planes[channels - 1].data()};
        const ScratchDir dir;
        const auto write = [&](const std::string& name, std::uint64_t limit, int& written)
        {
          SoundFileWriter writer(limit);
          auto file = std::make_unique<PendingFile>();
          std::string error;
          ASSERT_TRUE(file->Prepare(dir / name, error)) << error;
          ASSERT_TRUE(writer.Open(std::move(file), 44100, channels, format, error)) << error;
          for (int done = 0; done < kFrames; done += 100)
          {
            const float* at[] = {pointers[0] + done, pointers[1] + done};
            ASSERT_TRUE(writer.Write(at, std::min(100, kFrames - done), error)) << error;
          }
          ASSERT_TRUE(writer.Commit(error)) << error;
          written = writer.Format();
        };
        WriteReference(dir / "reference.wav", format, channels, interleaved);
        WriteReference(dir / "reference.rf64", SF_FORMAT_RF64 | subtype, channels, interleaved);
        const std::vector<unsigned char> wav = WithoutPeakTime(ReadBytes(dir / "reference.wav"));

        int written = 0;
        write("fits.wav", wav.size(), written);
        EXPECT_EQ(written, format);
        EXPECT_EQ(WithoutPeakTime(ReadBytes(dir / "fits.wav")), wav);

        write("passes.wav", wav.size() - 1, written);
        EXPECT_EQ(written, SF_FORMAT_RF64 | subtype);
        EXPECT_EQ(ReadBytes(dir / "passes.wav"), ReadBytes(dir / "reference.rf64"));
        Sound sound, reference;
        ASSERT_TRUE(ReadSound(dir / "passes.wav", sound));
        ASSERT_TRUE(ReadSound(dir / "reference.wav", reference));
        EXPECT_EQ(sound.mFormat, SF_FORMAT_RF64 | subtype);
        EXPECT_EQ(sound.mInts, reference.mInts);
        EXPECT_EQ(sound.mFloats, reference.mFloats);
      }
}

// A WAV file of samples RF64 cannot hold (ADPCM) still fails where it passes what WAV holds.
TEST(SoundFileWriter, WavThatCannotBecomeRF64FailsAtItsLimit)
{
  const ScratchDir dir;
  std::string error;
  {
    SoundFileWriter writer(4096);
    auto file = std::make_unique<PendingFile>();
    ASSERT_TRUE(file->Prepare(dir / "out.wav", error)) << error;
    ASSERT_TRUE(writer.Open(std::move(file), 44100, 1, SF_FORMAT_WAV | SF_FORMAT_IMA_ADPCM, error)) << error;
    const std::vector<float> silence(100000);
    const float* channels[] = {silence.data()};
    EXPECT_FALSE(writer.Write(channels, 100000, error) && writer.Commit(error));
  }
  EXPECT_NE(error.find("passes the 4 GiB WAV files can hold"), std::string::npos) << error;
  EXPECT_EQ(dir.Files(), std::vector<std::string>{});
}

// A WAVE file whose data length was left open reads to its end, also past the 4 GiB its sizes can
// say; RF64 says its length in 64 bits.
TEST(SoundFileReader, OpenLengthPast4GiBIsReadToTheEnd)
{
  constexpr std::int64_t kFrames = 540000000;
  for (const bool rf64 : {false, true})
  {
    SCOPED_TRACE(rf64 ? "RF64" : "RIFF, sizes left open");
    const ScratchDir dir;
    if (!WriteSparseWave(dir / "big.wav", kFrames, rf64))
      GTEST_SKIP() << "the scratch folder takes no sparse file of 4 GiB";
    SoundFileReader reader;
    std::string error;
    ASSERT_TRUE(reader.Open(dir / "big.wav", error)) << error;
    EXPECT_EQ(reader.Frames(), kFrames);
    EXPECT_EQ(reader.Channels(), 2);
    EXPECT_EQ(reader.Format(), (rf64 ? SF_FORMAT_RF64 : SF_FORMAT_WAV) | SF_FORMAT_FLOAT);
    float left[2] = {}, right[2] = {};
    float* channels[] = {left, right};
    ASSERT_EQ(reader.Read(channels, 2, error), 2) << error;
    EXPECT_EQ(left[0], 0.5f);
    EXPECT_EQ(right[0], -0.25f);
    EXPECT_EQ(left[1], 0.0f);
  }
}

} // namespace

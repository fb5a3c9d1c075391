// The host program's sound file reading and writing classes, on the lengths where containers' sizes
// run out.

#include "SoundFiles.h"

#include "HostProgram.h"
#include "host/SoundFileReader.h"
#include "host/SoundFileWriter.h"

#include <sndfile.h>

#include <gtest/gtest.h>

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

// The process command on real files: rates, channel counts, sample formats, block sizes, latency
// compensation to the sample, peaks under the ceiling, and saved state.

#include "HostProgram.h"
#include "SoundFiles.h"

#include <sndfile.h>

#include <gtest/gtest.h>

#include <bit>
#include <chrono>
#include <cmath>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace
{

constexpr double kCeiling = 0.94406086; // -0.5 dB, the default

struct RateCase
{
  int mRate;
  int mLatency; // with "HPF in"
};

const RateCase kRates[] = {{44100, 14752}, {48000, 14752}, {96000, 29504}, {192000, 59008}};

int Subtype(const Sound& sound) { return sound.mFormat & SF_FORMAT_SUBMASK; }

// Every sample of b equals the sample of a at the same place.
void ExpectSameSamples(const Sound& a, const Sound& b)
{
  ASSERT_EQ(a.mChannels, b.mChannels);
  ASSERT_EQ(a.Frames(), b.Frames());
  for (int c = 0; c < a.mChannels; ++c)
    for (std::int64_t f = 0; f < a.Frames(); ++f)
      ASSERT_EQ(a.At(c, f), b.At(c, f)) << "channel " << c << " frame " << f;
}

// The same for two files.
void ExpectSameSamples(const std::string& a, const std::string& b)
{
  Sound first, second;
  ASSERT_TRUE(ReadSound(a, first)) << a;
  ASSERT_TRUE(ReadSound(b, second)) << b;
  ExpectSameSamples(first, second);
}

// The lag (within +-maxLag) at which the output best matches the input, by normalised correlation.
int BestLag(const Sound& in, const Sound& out, int channel, int maxLag)
{
  int best = 0;
  double bestScore = -2.0;
  const std::int64_t frames = in.Frames();
  for (int lag = -maxLag; lag <= maxLag; ++lag)
  {
    double sum = 0.0, inEnergy = 0.0, outEnergy = 0.0;
    for (std::int64_t f = maxLag; f < frames - maxLag; ++f)
    {
      const double x = in.At(channel, f);
      const double y = out.At(channel, f + lag);
      sum += x * y;
      inEnergy += x * x;
      outEnergy += y * y;
    }
    const double score = sum / std::sqrt(inEnergy * outEnergy + 1e-30);
    if (score > bestScore)
    {
      bestScore = score;
      best = lag;
    }
  }
  EXPECT_GT(bestScore, 0.95);
  return best;
}

TEST(HostProcess, EachRateAndChannelCount)
{
  for (const RateCase& rate : kRates)
    for (const int channels : {1, 2})
    {
      const std::string name = std::to_string(rate.mRate) + " Hz, " + std::to_string(channels) + " channels";
      SCOPED_TRACE(name);
      const ScratchDir dir;
      const std::int64_t frames = rate.mRate; // one second
      const int subtype = channels == 1 ? SF_FORMAT_PCM_24 : SF_FORMAT_FLOAT;
      WriteSignal(dir / "loud.wav", ESignal::kLoud, rate.mRate, channels, subtype, frames);
      WriteSignal(dir / "quiet.wav", ESignal::kQuietNoise, rate.mRate, channels, subtype, frames);
      Sound loud, quiet, out;
      ASSERT_TRUE(ReadSound(dir / "loud.wav", loud));
      ASSERT_TRUE(ReadSound(dir / "quiet.wav", quiet));

      // Limited: same length, channels, rate and format; every peak under the ceiling.
      RunResult run = RunHost({"process", dir / "loud.wav", dir / "limited.wav", "--set", "Gain=6"});
      ASSERT_EQ(run.mExitCode, 0) << run.mErr;
      EXPECT_NE(run.mOut.find("latency:  " + std::to_string(rate.mLatency) + " samples"), std::string::npos) << run.mOut;
      ASSERT_TRUE(ReadSound(dir / "limited.wav", out));
      EXPECT_EQ(out.mRate, rate.mRate);
      EXPECT_EQ(out.mChannels, channels);
      EXPECT_EQ(out.mFormat, loud.mFormat);
      EXPECT_EQ(out.Frames(), frames);
      EXPECT_LE(out.Peak(), kCeiling + 1e-7);
      EXPECT_GT(out.Peak(), 0.8);

      // "Bypass": the latency-aligned dry signal, so the output is the input, sample for sample.
      run = RunHost({"process", dir / "loud.wav", dir / "bypassed.wav", "--set", "Bypass=Bypass"});
      ASSERT_EQ(run.mExitCode, 0) << run.mErr;
      ASSERT_TRUE(ReadSound(dir / "bypassed.wav", out));
      ExpectSameSamples(loud, out);

      // The processed path lines up with the input too: a quiet signal passes through the filter
      // and the look-ahead with no shift.
      run = RunHost({"process", dir / "quiet.wav", dir / "processed.wav"});
      ASSERT_EQ(run.mExitCode, 0) << run.mErr;
      ASSERT_TRUE(ReadSound(dir / "processed.wav", out));
      ASSERT_EQ(out.Frames(), frames);
      for (int c = 0; c < channels; ++c)
        EXPECT_EQ(BestLag(quiet, out, c, 16), 0) << "channel " << c;
    }
}

TEST(HostProcess, LatencyWithoutTheHighPassFilter)
{
  // "HPF in" off changes the latency only at the end of the plug-in's next block; the host takes
  // the latency after it.
  const ScratchDir dir;
  WriteSignal(dir / "in.wav", ESignal::kLoud, 48000, 2, SF_FORMAT_PCM_16, 30000);
  const RunResult run =
      RunHost({"process", dir / "in.wav", dir / "out.wav", "--set", "HPF in=HPF Out", "--set", "Bypass=Bypass"});
  ASSERT_EQ(run.mExitCode, 0) << run.mErr;
  EXPECT_NE(run.mOut.find("latency:  2464 samples"), std::string::npos) << run.mOut;
  ExpectSameSamples(dir / "in.wav", dir / "out.wav");
}

TEST(HostProcess, BlockSizesAndShortFiles)
{
  const ScratchDir dir;
  // Lengths around the block and the latency (an empty file is refused: see the bad-input tests).
  for (const std::int64_t frames : {1, 511, 513, 14752, 20000})
    for (const int block : {1, 100, 512, 4096})
    {
      if (block == 1 && frames > 1000)
        continue;
      SCOPED_TRACE(std::to_string(frames) + " frames in blocks of " + std::to_string(block));
      WriteSignal(dir / "in.wav", ESignal::kLoud, 44100, 1, SF_FORMAT_PCM_16, frames);
      const RunResult run = RunHost({"process", dir / "in.wav", dir / "out.wav", "--block", std::to_string(block),
                                     "--set", "Bypass=Bypass"});
      ASSERT_EQ(run.mExitCode, 0) << run.mErr;
      ExpectSameSamples(dir / "in.wav", dir / "out.wav");
    }
}

TEST(HostProcess, OutputFormatFollowsTheInputUnlessGiven)
{
  struct FormatCase
  {
    int mIn;
    const char* mOption; // null: none
    int mOut;
  };
  const FormatCase cases[] = {
      {SF_FORMAT_PCM_16, nullptr, SF_FORMAT_PCM_16}, {SF_FORMAT_PCM_24, nullptr, SF_FORMAT_PCM_24},
      {SF_FORMAT_FLOAT, nullptr, SF_FORMAT_FLOAT},   {SF_FORMAT_PCM_16, "float", SF_FORMAT_FLOAT},
      {SF_FORMAT_PCM_16, "pcm24", SF_FORMAT_PCM_24}, {SF_FORMAT_FLOAT, "pcm16", SF_FORMAT_PCM_16},
      {SF_FORMAT_PCM_32, nullptr, SF_FORMAT_PCM_32},
  };
  const ScratchDir dir;
  for (const FormatCase& c : cases)
  {
    SCOPED_TRACE(std::to_string(c.mIn) + " with " + (c.mOption ? c.mOption : "no option"));
    WriteSignal(dir / "in.wav", ESignal::kLoud, 44100, 2, c.mIn, 5000);
    std::vector<std::string> arguments = {"process", dir / "in.wav", dir / "out.wav", "--set", "Bypass=Bypass"};
    if (c.mOption)
      arguments.insert(arguments.end(), {"--format", c.mOption});
    const RunResult run = RunHost(arguments);
    ASSERT_EQ(run.mExitCode, 0) << run.mErr;
    Sound in, out;
    ASSERT_TRUE(ReadSound(dir / "in.wav", in));
    ASSERT_TRUE(ReadSound(dir / "out.wav", out));
    EXPECT_EQ(Subtype(out), c.mOut);
    EXPECT_EQ(out.mFormat & SF_FORMAT_TYPEMASK, SF_FORMAT_WAV);
    // Passing through, only a narrower format changes the samples: to its nearest step.
    const double step = c.mOut == SF_FORMAT_PCM_16 && c.mIn != SF_FORMAT_PCM_16 ? 1.0 / 32768.0 : 0.0;
    const double tolerance = c.mIn == SF_FORMAT_PCM_32 ? 1.0 / 16777216.0 : step / 2.0;
    for (int ch = 0; ch < 2; ++ch)
      for (std::int64_t f = 0; f < in.Frames(); ++f)
        ASSERT_NEAR(out.At(ch, f), in.At(ch, f), tolerance) << "frame " << f;
  }
}

std::vector<double> StateValues(const std::vector<unsigned char>& bytes)
{
  std::vector<double> values;
  for (std::size_t at = 0; at + 8 <= bytes.size(); at += 8)
  {
    std::uint64_t bits = 0;
    for (int i = 0; i < 8; ++i)
      bits |= static_cast<std::uint64_t>(bytes[at + static_cast<std::size_t>(i)]) << (8 * i);
    values.push_back(std::bit_cast<double>(bits));
  }
  return values;
}

TEST(HostProcess, StateSavedAndLoadedBack)
{
  const ScratchDir dir;
  WriteSignal(dir / "in.wav", ESignal::kLoud, 44100, 2, SF_FORMAT_PCM_16, 30000);

  RunResult run = RunHost({"process", dir / "in.wav", dir / "set.wav", "--set", "Ceiling=-3", "--set",
                           "Dither=24 Flat", "--set", "Release=20", "--save-state", dir / "state.bin"});
  ASSERT_EQ(run.mExitCode, 0) << run.mErr;
  const std::vector<unsigned char> state = ReadBytes(dir / "state.bin");
  ASSERT_EQ(state.size(), 120u);
  const std::vector<double> expected = {1.0, 20.0, -3.0, 0.0, 20.0, 0.0, 3.0, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
  const std::vector<double> saved = StateValues(state);
  for (std::size_t i = 0; i < expected.size(); ++i)
    EXPECT_NEAR(saved[i], expected[i], 1e-12 * (1.0 + std::fabs(expected[i]))) << "value " << i;

  // Loaded back: the same output, and the same state saved again.
  run = RunHost({"process", dir / "in.wav", dir / "loaded.wav", "--load-state", dir / "state.bin", "--save-state",
                 dir / "again.bin"});
  ASSERT_EQ(run.mExitCode, 0) << run.mErr;
  EXPECT_EQ(ReadBytes(dir / "loaded.wav"), ReadBytes(dir / "set.wav"));
  const std::vector<double> again = StateValues(ReadBytes(dir / "again.bin"));
  ASSERT_EQ(again.size(), 15u);
  for (std::size_t i = 0; i < expected.size(); ++i)
    EXPECT_NEAR(again[i], saved[i], 1e-12 * (1.0 + std::fabs(saved[i]))) << "value " << i;

  // Settings given with a loaded state apply on top of it.
  run = RunHost({"process", dir / "in.wav", dir / "bypassed.wav", "--load-state", dir / "state.bin", "--set",
                 "Bypass=Bypass"});
  ASSERT_EQ(run.mExitCode, 0) << run.mErr;
  ExpectSameSamples(dir / "in.wav", dir / "bypassed.wav");
}

// The line of a summary that starts with the label.
std::string SummaryLine(const std::string& summary, const std::string& label)
{
  for (const std::string& line : Lines(summary))
    if (line.rfind(label, 0) == 0)
      return line;
  return "(no line " + label + ")";
}

std::string DbfsText(double peak)
{
  char text[32];
  std::snprintf(text, sizeof(text), "%.2f dBFS", 20.0 * std::log10(peak));
  return text;
}

// "peak out" is what the file holds, also where the format changes the samples on their way into it
// (companding, ADPCM, lossy coding).
TEST(HostProcess, PeakOutIsThePeakOfTheFile)
{
  struct PeakCase
  {
    const char* mIn;
    const char* mOut;
    int mFormat; // of IN, which OUT keeps
  };
  const PeakCase cases[] = {
      {"in.wav", "out.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT},
      {"in.wav", "out.wav", SF_FORMAT_WAV | SF_FORMAT_ULAW},
      {"in.wav", "out.wav", SF_FORMAT_WAV | SF_FORMAT_IMA_ADPCM},
      {"in.ogg", "out.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS},
  };
  for (const PeakCase& c : cases)
  {
    SCOPED_TRACE(std::to_string(c.mFormat));
    const ScratchDir dir;
    WriteSignal(dir / c.mIn, ESignal::kLoud, 48000, 2, c.mFormat & SF_FORMAT_SUBMASK, 48000,
                c.mFormat & SF_FORMAT_TYPEMASK);
    const RunResult run =
        RunHost({"process", dir / c.mIn, dir / c.mOut, "--set", "Gain=6", "--set", "Ceiling=-1"});
    ASSERT_EQ(run.mExitCode, 0) << run.mErr;
    Sound out;
    ASSERT_TRUE(ReadSound(dir / c.mOut, out));
    EXPECT_EQ(SummaryLine(run.mOut, "peak out:"), "peak out: " + DbfsText(out.Peak()));
  }
}

// Writes frames of float samples, channel by channel, as a 32-bit float WAV file.
void WriteFloats(const std::string& path, const std::vector<std::vector<float>>& channels)
{
  SF_INFO info{};
  info.samplerate = 44100;
  info.channels = static_cast<int>(channels.size());
  info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
  std::vector<float> interleaved;
  for (std::size_t f = 0; f < channels[0].size(); ++f)
    for (const std::vector<float>& channel : channels)
      interleaved.push_back(channel[f]);
  ASSERT_EQ(sf_writef_float(file, interleaved.data(), static_cast<sf_count_t>(channels[0].size())),
            static_cast<sf_count_t>(channels[0].size()));
  sf_close(file);
}

// Samples that are not finite are said: in IN on stderr, with what the plug-in made of them; in OUT
// (where the master bypass passes them around the plug-in) in the summary, not hidden behind a peak.
TEST(HostProcess, SamplesThatAreNotFiniteAreSaid)
{
  const ScratchDir dir;
  std::vector<std::vector<float>> channels(2, std::vector<float>(20000));
  for (std::size_t f = 0; f < channels[0].size(); ++f)
  {
    channels[0][f] = 0.5f * std::sin(0.01f * static_cast<float>(f));
    channels[1][f] = 0.25f;
  }
  channels[0][1000] = std::nanf("");
  channels[1][3000] = -INFINITY;
  WriteFloats(dir / "in.wav", channels);
  const std::string said =
      "quendale-host: " + dir / "in.wav" + " holds 2 samples that are not finite (NaN or infinite); ";

  RunResult run = RunHost({"process", dir / "in.wav", dir / "out.wav"});
  ASSERT_EQ(run.mExitCode, 0) << run.mErr;
  EXPECT_EQ(Lines(run.mErr)[0], said + "the plug-in took them as silence");
  Sound out;
  ASSERT_TRUE(ReadSound(dir / "out.wav", out));
  for (const std::vector<float>& channel : out.mFloats)
    for (const float sample : channel)
      ASSERT_TRUE(std::isfinite(sample));
  EXPECT_EQ(SummaryLine(run.mOut, "peak out:"), "peak out: " + DbfsText(out.Peak()));

  run = RunHost({"process", dir / "in.wav", dir / "around.wav", "--set", "Master Bypass=on"});
  ASSERT_EQ(run.mExitCode, 0) << run.mErr;
  EXPECT_EQ(Lines(run.mErr)[0], said + "the master bypass passed them through");
  EXPECT_EQ(SummaryLine(run.mOut, "peak out:"),
            "peak out: not finite: 2 samples are NaN or infinite; the finite ones peak at -6.02 dBFS");

  run = RunHost(
      {"process", dir / "in.wav", dir / "around16.wav", "--set", "Master Bypass=on", "--format", "pcm16"});
  ASSERT_EQ(run.mExitCode, 0) << run.mErr;
  ASSERT_TRUE(ReadSound(dir / "around16.wav", out));
  EXPECT_EQ(SummaryLine(run.mOut, "peak out:"),
            "peak out: " + DbfsText(out.Peak()) +
                " (2 samples rendered were NaN or infinite, which the format "
                "cannot store)");
}

} // namespace

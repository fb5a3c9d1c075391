// quendale-testsignal: writes a short example sound file for the host program: a few seconds of
// drum-like hits over a bass and chord bed with peaks at full scale, so that limiting, its release
// and the high-pass filter all have something to do.
//
// usage: quendale-testsignal OUT [--rate HZ] [--channels N] [--seconds S] [--format pcm16|pcm24|float]

#include "host/ErrorOutput.h"
#include "host/InterruptGuard.h"
#include "host/SampleFormat.h"
#include "host/SoundFileType.h"
#include "host/SoundFileWriter.h"

#include <sndfile.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{

constexpr double kPi = 3.14159265358979323846;

// The whole text as a number (a whole one for an int) within [minimum, maximum].
template <typename Number>
bool ReadNumber(const std::string& text, Number minimum, Number maximum, Number& value)
{
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size() && value >= minimum && value <= maximum;
}

int Fail(const std::string& error)
{
  // A signal that came with the failure (a file-size limit sends SIGXFSZ as the write fails) ended it.
  const std::string said = InterruptGuard::Interrupted() ? InterruptGuard::Describe() : error;
  WriteError("quendale-testsignal: " + said + "\n");
  return InterruptGuard::Interrupted() ? InterruptGuard::ExitCode() : 1;
}

// A deterministic noise source (xorshift), values in [-1, 1).
class Noise
{
public:
  float Next()
  {
    mState ^= mState << 13;
    mState ^= mState >> 17;
    mState ^= mState << 5;
    return static_cast<float>(mState) / 2147483648.0f - 1.0f;
  }

private:
  std::uint32_t mState = 0x12345678u;
};

// Sample t of channel c: hits every half second with a decaying tone and noise, a bass note and a
// quiet chord; channels differ a little in level and phase.
float Sample(std::int64_t t, int c, double rate, Noise& noise)
{
  const double time = static_cast<double>(t) / rate;
  const double beat = std::fmod(time, 0.5);
  const double hit = std::exp(-beat * 18.0);
  const double drum = hit * std::sin(2.0 * kPi * (55.0 + 60.0 * hit) * beat) + 0.35 * hit * hit * noise.Next();
  const double bass = 0.35 * std::sin(2.0 * kPi * 41.2 * time + 0.3 * c);
  const double chord = 0.08 * (std::sin(2.0 * kPi * 220.0 * time) + std::sin(2.0 * kPi * 277.2 * time + c) +
                               std::sin(2.0 * kPi * 329.6 * time));
  return static_cast<float>((1.0 - 0.1 * c) * (0.8 * drum + bass + chord));
}

} // namespace

int main(int argc, char** argv)
{
  if (argc < 2 || std::string(argv[1]).rfind("--", 0) == 0)
  {
    std::fputs("usage: quendale-testsignal OUT [--rate HZ] [--channels N] [--seconds S] [--format pcm16|pcm24|float]\n",
               stderr);
    return 2;
  }
  const std::string path = argv[1];
  int sampleRate = 44100, nChannels = 2;
  double seconds = 4.0;
  std::string format = "pcm16";
  for (int i = 2; i < argc; i += 2)
  {
    const std::string name = argv[i];
    if (i + 1 >= argc)
    {
      std::fprintf(stderr, "quendale-testsignal: option %s needs a value\n", name.c_str());
      return 2;
    }
    const std::string value = argv[i + 1];
    bool ok = true;
    if (name == "--rate")
      ok = ReadNumber(value, 1000, 768000, sampleRate);
    else if (name == "--channels")
      ok = ReadNumber(value, 1, 8, nChannels);
    else if (name == "--seconds")
      ok = ReadNumber(value, 0.0, 3600.0, seconds);
    else if (name == "--format")
    {
      format = value;
      ok = SampleFormat::SubtypeFromName(value) != 0;
    }
    else
      ok = false;
    if (!ok)
    {
      std::fprintf(stderr, "quendale-testsignal: bad option %s %s\n", name.c_str(), value.c_str());
      return 2;
    }
  }

  // A signal ends the program with its unfinished file removed.
  const InterruptGuard interruptGuard;
  const double rate = sampleRate;
  const auto frames = static_cast<std::int64_t>(seconds * rate);
  SoundFileWriter writer;
  std::string error;
  auto file = std::make_unique<PendingFile>();
  // The file's type follows its name, as the host program's outputs do; WAV without an extension.
  int fileFormat = 0;
  if (!file->Prepare(path, error) ||
      !OutputFormat(path, SF_FORMAT_WAV, SampleFormat::SubtypeFromName(format), fileFormat, error) ||
      !SoundFileWriter::CheckFormat(path, sampleRate, nChannels, frames, fileFormat, error) ||
      !SoundFileWriter::FitLength(path, sampleRate, nChannels, frames, fileFormat, error) ||
      !writer.Open(std::move(file), sampleRate, nChannels, fileFormat, error))
    return Fail(error);

  // Scaled so that the loudest sample reaches full scale.
  constexpr int kBlock = 4096;
  std::vector<std::vector<float>> block(static_cast<std::size_t>(nChannels), std::vector<float>(kBlock));
  std::vector<const float*> pointers;
  for (const auto& channel : block)
    pointers.push_back(channel.data());
  Noise noise;
  float peak = 0.0f;
  for (std::int64_t t = 0; t < frames; ++t)
    for (int c = 0; c < nChannels; ++c)
      peak = std::max(peak, std::fabs(Sample(t, c, rate, noise)));
  const float scale = peak > 0.0f ? 32767.0f / 32768.0f / peak : 1.0f;

  Noise replay;
  for (std::int64_t start = 0; start < frames; start += kBlock)
  {
    const int n = static_cast<int>(std::min<std::int64_t>(kBlock, frames - start));
    for (int f = 0; f < n; ++f)
      for (int c = 0; c < nChannels; ++c)
        block[static_cast<std::size_t>(c)][static_cast<std::size_t>(f)] = scale * Sample(start + f, c, rate, replay);
    if (InterruptGuard::Interrupted())
      return Fail(InterruptGuard::Describe());
    if (!writer.Write(pointers.data(), n, error))
      return Fail(error);
  }
  if (!writer.Commit(error))
    return Fail(error);
  return 0;
}

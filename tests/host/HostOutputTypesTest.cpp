// The file types the host program takes for OUT: each either writes a file that reads back with the
// frames and the peak its summary claims, or is refused before the plug-in is even loaded, with one
// line and nothing written.

#include "HostProgram.h"
#include "SoundFiles.h"

#include <sndfile.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <map>
#include <sys/stat.h>
#include <sys/types.h>
#include <tuple>
#include <unistd.h>

namespace
{

constexpr int kRate = 44100;
// Odd and prime: a type that fills whole blocks of frames, or pads its chunks, shows it.
constexpr int kFrames = 4409;
constexpr const char* kHint = " (--format chooses another sample format)";
const char* const kChoices[] = {"pcm16", "pcm24", "float"};

// Every extension libsndfile gives a type, the other spellings the program takes, and those users
// try.
std::vector<std::string> Extensions()
{
  std::vector<std::string> extensions = {"wav", "aiff",  "aif",  "aifc", "flac", "caf",  "w64", "rf64",
                                         "au",  "snd",   "raw",  "paf",  "svx",  "nist", "voc", "ircam",
                                         "sf",  "mat4",  "mat5", "pvf",  "xi",   "htk",  "sds", "avr",
                                         "wve", "mpc2k", "sd2",  "ogg",  "oga",  "opus", "mp3"};
  int count = 0;
  sf_command(nullptr, SFC_GET_FORMAT_MAJOR_COUNT, &count, sizeof(count));
  for (int i = 0; i < count; ++i)
  {
    SF_FORMAT_INFO info{};
    info.format = i;
    if (sf_command(nullptr, SFC_GET_FORMAT_MAJOR, &info, sizeof(info)) == 0 && info.extension &&
        std::find(extensions.begin(), extensions.end(), info.extension) == extensions.end())
      extensions.push_back(info.extension);
  }
  return extensions;
}

// A line of the summary ("frames:   4409") after its label; "" when there is none.
std::string SummaryValue(const std::string& out, const std::string& label)
{
  for (const std::string& line : Lines(out))
    if (line.rfind(label, 0) == 0)
      return line.substr(line.find_first_not_of(' ', label.size()));
  return {};
}

int Subtype(const std::string& name)
{
  return name == "pcm16" ? SF_FORMAT_PCM_16 : name == "pcm24" ? SF_FORMAT_PCM_24 : SF_FORMAT_FLOAT;
}

// The name the summary gives a sample format.
std::string SampleFormatName(int format)
{
  switch (format & SF_FORMAT_SUBMASK)
  {
  case SF_FORMAT_PCM_U8: return "pcm8 (unsigned)";
  case SF_FORMAT_PCM_16: return "pcm16";
  case SF_FORMAT_PCM_24: return "pcm24";
  case SF_FORMAT_IMA_ADPCM: return "IMA ADPCM";
  case SF_FORMAT_GSM610: return "GSM 6.10";
  default: return "float";
  }
}

int SampleBytes(int subtype) { return subtype == SF_FORMAT_PCM_16 ? 2 : subtype == SF_FORMAT_PCM_24 ? 3 : 4; }

TEST(HostOutputTypes, EveryTypeWritesWhatItClaimsOrIsRefusedBeforeRendering)
{
  struct Input
  {
    const char* mName;
    int mSubtype;
  };
  const Input inputs[] = {
      {"pcm16", SF_FORMAT_PCM_16}, {"pcm24", SF_FORMAT_PCM_24}, {"float", SF_FORMAT_FLOAT}};
  const ScratchDir in;
  // No type may leave a file of its own anywhere else (libsndfile writes SD2's header into "._").
  const bool strayBefore = access("._", F_OK) == 0;
  for (const Input& input : inputs)
    for (const int channels : {1, 2})
      WriteSignal(in / (input.mName + std::to_string(channels) + ".wav"), ESignal::kLoud, kRate, channels,
                  input.mSubtype, kFrames);

  // Each input's own sample format, and each --format (the input's then does not matter).
  struct Run
  {
    const char* mInput;
    const char* mFormat; // "" for none
  };
  const Run runs[] = {{"pcm16", ""},      {"pcm24", ""},      {"float", ""},
                      {"pcm24", "pcm16"}, {"pcm24", "pcm24"}, {"float", "float"}};
  std::map<std::tuple<std::string, int, std::string>, bool> written; // by extension, channels, --format
  std::vector<std::tuple<std::string, int, bool>> typeRefusals;      // without --format: with the hint?
  int writes = 0, refusals = 0;
  for (const std::string& extension : Extensions())
    for (const int channels : {1, 2})
      for (const Run& run : runs)
      {
        const std::string what = "." + extension + ", " + std::to_string(channels) + " channel(s) of " +
                                 run.mInput + (*run.mFormat ? std::string(", --format ") + run.mFormat : "");
        SCOPED_TRACE(what);
        const ScratchDir dir;
        const std::string out = dir / ("out." + extension);
        std::vector<std::string> arguments = {"process",
                                              in / (run.mInput + std::to_string(channels) + ".wav"), out};
        if (*run.mFormat)
          arguments.insert(arguments.end(), {"--format", run.mFormat});
        const std::map<std::string, std::string> before = Snapshot(dir.Path());

        // Without a plug-in to load, a run gets only as far as its checks: a type refused is refused
        // there, before anything could be rendered.
        std::vector<std::string> checksOnly = arguments;
        checksOnly.insert(checksOnly.end(), {"--module", dir / "none.so"});
        const RunResult checked = RunHost(checksOnly);
        EXPECT_EQ(checked.mExitCode, 1);
        EXPECT_EQ(checked.mOut, "");
        const std::vector<std::string> lines = Lines(checked.mErr);
        ASSERT_EQ(lines.size(), 1u) << checked.mErr;
        EXPECT_EQ(Snapshot(dir.Path()), before);
        if (lines[0].find("cannot load module") == std::string::npos)
        {
          ++refusals;
          EXPECT_EQ(lines[0].rfind("quendale-host: cannot write " + out + ": ", 0), 0u) << lines[0];
          const bool hint = lines[0].find(kHint) != std::string::npos;
          if (!*run.mFormat && lines[0].find("no sound file type") == std::string::npos)
            typeRefusals.emplace_back(extension, channels, hint);
          else
            EXPECT_FALSE(hint) << lines[0];
          continue;
        }

        // Taken: the run writes it, and it holds what the summary says.
        ++writes;
        written[{extension, channels, run.mFormat}] = true;
        const RunResult result = RunHost(arguments);
        if (result.mExitCode != 0)
        {
          ADD_FAILURE() << "refused after the checks: " << result.mErr;
          continue;
        }
        const int subtype = Subtype(*run.mFormat ? run.mFormat : run.mInput);
        Sound sound;
        if (extension == "raw")
        {
          ASSERT_TRUE(ReadRawSound(out, SF_FORMAT_RAW | subtype, kRate, channels, sound));
          struct stat status = {};
          ASSERT_EQ(stat(out.c_str(), &status), 0);
          EXPECT_EQ(status.st_size, static_cast<off_t>(kFrames) * channels * SampleBytes(subtype));
        }
        else
          ASSERT_TRUE(ReadSound(out, sound)) << sf_strerror(nullptr);
        EXPECT_EQ(sound.mChannels, channels);
        EXPECT_EQ(sound.mRate, kRate);
        EXPECT_EQ(sound.Frames(), kFrames);
        EXPECT_EQ(SummaryValue(result.mOut, "frames:"), std::to_string(sound.Frames()));
        // The summary's peak is that of the file, to its two decimals.
        const std::string peak = SummaryValue(result.mOut, "peak out:");
        ASSERT_NE(peak.find(" dBFS"), std::string::npos) << result.mOut;
        EXPECT_NEAR(std::stod(peak), 20.0 * std::log10(sound.Peak()), 0.0051) << peak;
        EXPECT_EQ(Snapshot(dir.Path()).size(), 1u);
      }

  // The hint follows a refusal exactly where a --format value would have the type take the audio.
  for (const auto& refusal : typeRefusals)
  {
    const std::string& extension = std::get<0>(refusal);
    const int channels = std::get<1>(refusal);
    SCOPED_TRACE("." + extension + ", " + std::to_string(channels) + " channel(s)");
    const bool helps = std::any_of(std::begin(kChoices), std::end(kChoices),
                                   [&](const char* choice) {
                                     return written.count({extension, channels, choice}) > 0;
                                   });
    EXPECT_EQ(std::get<2>(refusal), helps);
  }
  EXPECT_EQ(access("._", F_OK) == 0, strayBefore);
  // The table reaches both outcomes, and the types that do write.
  EXPECT_GT(writes, 100);
  EXPECT_GT(refusals, 100);
  for (const char* extension : {"wav", "aiff", "flac", "caf", "w64", "rf64", "au", "raw", "voc"})
    EXPECT_TRUE(written.count({extension, 2, "pcm16"})) << extension;
}

// A block codec fills its last block, so that a file of it may hold more frames than were written;
// 8-bit mono AIFF and 24-bit PAF pad likewise. OUT keeps the input's length: a type and sample
// format that would not keep it is refused before anything is rendered, at any length, short or
// long; one that keeps it is taken.
TEST(HostOutputTypes, TypesThatWouldPadTheLengthAreRefusedBeforeRendering)
{
  struct Case
  {
    const char* mWhat;
    int mInput; // container and subtype of IN
    int mChannels;
    std::int64_t mFrames; // IN's length, which OUT must keep
    const char* mOut;
    const char* mFormat;  // --format, "" for none
    std::int64_t mPadded; // the length OUT would read back as; 0: kept, the run is taken
  };
  constexpr int kIma = SF_FORMAT_IMA_ADPCM;
  // IMA ADPCM fills blocks of 64 frames in AIFF, of 2041 stereo frames in WAV; GSM 6.10 blocks of
  // 320 frames in W64, of 640 in WAV; PAF's 24-bit samples blocks of 10 frames.
  const Case cases[] = {
      {"IMA ADPCM, 11 WAV blocks, into AIFF", SF_FORMAT_WAV | kIma, 2, 22451, "out.aiff", "", 22464},
      {"IMA ADPCM, 11 WAV blocks, into WAV", SF_FORMAT_WAV | kIma, 2, 22451, "out.wav", "", 0},
      {"IMA ADPCM, 11 WAV blocks, into AIFF as pcm16", SF_FORMAT_WAV | kIma, 2, 22451, "out.aiff", "pcm16",
       0},
      {"IMA ADPCM, 40 WAV blocks, into AIFF", SF_FORMAT_WAV | kIma, 2, 81640, "out.aiff", "", 81664},
      {"IMA ADPCM, 1300 AIFF blocks, into AIFF", SF_FORMAT_AIFF | kIma, 2, 83200, "out.aiff", "", 0},
      {"IMA ADPCM, 1300 AIFF blocks, into WAV", SF_FORMAT_AIFF | kIma, 2, 83200, "out.wav", "", 83681},
      {"GSM 6.10, 3 W64 blocks, into WAV", SF_FORMAT_W64 | SF_FORMAT_GSM610, 1, 960, "out.wav", "", 1280},
      {"GSM 6.10, 4 W64 blocks, into WAV", SF_FORMAT_W64 | SF_FORMAT_GSM610, 1, 1280, "out.wav", "", 0},
      {"8-bit mono, even length, into AIFF", SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 1, 4410, "out.aiff", "", 0},
      {"8-bit mono, odd length, into AIFF", SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 1, 4409, "out.aiff", "", 4410},
      {"8-bit mono, long even length, into AIFF", SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 1, 70000, "out.aiff", "",
       0},
      {"8-bit mono, long odd length, into AIFF", SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 1, 70001, "out.aiff", "",
       70002},
      {"8-bit stereo, odd length, into AIFF", SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 2, 4409, "out.aiff", "", 0},
      {"24-bit, whole blocks, into PAF", SF_FORMAT_WAV | SF_FORMAT_PCM_24, 2, 4410, "out.paf", "", 0},
      {"24-bit, a block begun, into PAF", SF_FORMAT_WAV | SF_FORMAT_PCM_24, 2, 4409, "out.paf", "", 4410},
      {"16-bit as 24-bit, a block begun, into PAF", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 4409, "out.paf",
       "pcm24", 4410},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.mWhat);
    const ScratchDir dir;
    const std::string in = dir / "in";
    WriteSignal(in, ESignal::kLoud, kRate, c.mChannels, c.mInput & SF_FORMAT_SUBMASK, c.mFrames,
                c.mInput & SF_FORMAT_TYPEMASK);
    Sound input;
    ASSERT_TRUE(ReadSound(in, input));
    ASSERT_EQ(input.Frames(), c.mFrames);
    const std::string out = dir / c.mOut;
    std::vector<std::string> arguments = {"process", in, out};
    if (*c.mFormat)
      arguments.insert(arguments.end(), {"--format", c.mFormat});
    const std::map<std::string, std::string> before = Snapshot(dir.Path());

    // Refused by the checks, before the plug-in is loaded.
    std::vector<std::string> checksOnly = arguments;
    checksOnly.insert(checksOnly.end(), {"--module", dir / "none.so"});
    const RunResult checked = RunHost(checksOnly);
    EXPECT_EQ(checked.mExitCode, 1);
    EXPECT_EQ(Snapshot(dir.Path()), before);
    if (c.mPadded != 0)
    {
      // The type's name is its extension in capitals here.
      std::string type = std::strchr(c.mOut, '.') + 1;
      std::transform(type.begin(), type.end(), type.begin(),
                     [](char ch) { return static_cast<char>(std::toupper(static_cast<unsigned char>(ch))); });
      const std::string format = *c.mFormat ? c.mFormat : SampleFormatName(c.mInput);
      EXPECT_EQ(checked.mErr, "quendale-host: cannot write " + out + ": " + type + " files of " + format +
                                  " samples cannot keep a length of " + std::to_string(c.mFrames) +
                                  " frames (it would read back as " + std::to_string(c.mPadded) + ")" +
                                  (*c.mFormat ? "" : kHint) + "\n");
      continue;
    }
    EXPECT_NE(checked.mErr.find("cannot load module"), std::string::npos) << checked.mErr;

    const RunResult result = RunHost(arguments);
    ASSERT_EQ(result.mExitCode, 0) << result.mErr;
    EXPECT_EQ(SummaryValue(result.mOut, "frames:"), std::to_string(c.mFrames));
    Sound sound;
    ASSERT_TRUE(ReadSound(out, sound));
    EXPECT_EQ(sound.Frames(), c.mFrames);
    EXPECT_EQ(sound.mChannels, c.mChannels);
  }
}

// A stream whose length is open is known only at its end: OUT is checked there, exactly, and a type
// that did not keep the length is a failure with nothing written.
TEST(HostOutputTypes, StreamOfOpenLengthIsCheckedAtItsEnd)
{
  for (const std::int64_t frames : {4410, 4409})
  {
    SCOPED_TRACE(frames);
    const ScratchDir dir;
    WriteSignal(dir / "in.wav", ESignal::kLoud, kRate, 1, SF_FORMAT_PCM_U8, frames);
    std::vector<unsigned char> bytes = ReadBytes(dir / "in.wav");
    constexpr std::size_t kHeaderBytes = 44; // a plain PCM file's; its data size at 40
    ASSERT_GE(bytes.size(), kHeaderBytes + static_cast<std::size_t>(frames));
    bytes.resize(kHeaderBytes + static_cast<std::size_t>(frames)); // no pad byte after odd data
    for (std::size_t i = 40; i < 44; ++i)
      bytes[i] = 0xFF;
    ASSERT_EQ(unlink((dir / "in.wav").c_str()), 0);
    ASSERT_EQ(mkfifo((dir / "stream").c_str(), 0644), 0);
    const std::map<std::string, std::string> before = Snapshot(dir.Path());

    ProgramRun host(QUENDALE_HOST_PROGRAM, {"process", dir / "stream", dir / "out.aiff"});
    ASSERT_TRUE(FeedFifo(dir / "stream", bytes));
    const RunResult result = host.Wait(60.0);
    if (frames % 2 == 0)
    {
      ASSERT_EQ(result.mExitCode, 0) << result.mErr;
      Sound sound;
      ASSERT_TRUE(ReadSound(dir / "out.aiff", sound));
      EXPECT_EQ(sound.Frames(), frames);
      continue;
    }
    EXPECT_EQ(result.mExitCode, 1);
    EXPECT_EQ(result.mOut, "");
    EXPECT_EQ(result.mErr,
              "quendale-host: cannot write " + dir / "out.aiff" +
                  ": AIFF files of pcm8 (unsigned) samples cannot keep a length of 4409 frames (it "
                  "reads back as 4410)\n");
    EXPECT_EQ(Snapshot(dir.Path()), before);
  }
}

} // namespace

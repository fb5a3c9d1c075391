// The file types the host program takes for OUT: each either writes a file that reads back with the
// frames and the peak its summary claims, or is refused before the plug-in is even loaded, with one
// line and nothing written.

#include "HostProgram.h"
#include "SoundFiles.h"

#include <sndfile.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <sys/stat.h>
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

} // namespace

// The host program's describe and params commands, and the example run of the README.

#include "HostProgram.h"
#include "SoundFiles.h"

#include <sndfile.h>

#include <gtest/gtest.h>

#include <string>
#include <tuple>

namespace
{

// The line with every run of blanks made one blank, and no blanks at either end.
std::string Squeezed(const std::string& line)
{
  // Keeps a blank only when the character before it is not a blank; trailing blanks are then
  // dropped. For example, "  a   b  " becomes "a b". Only spaces are squeezed, so tabs stay.
  std::string out;
  for (char c : line)
    if (c != ' ' || (!out.empty() && out.back() != ' '))
      out += c;
  while (!out.empty() && out.back() == ' ')
    out.pop_back();
  return out;
}

// Whether a line of the text reads `wanted`, blanks aside.
bool HasLine(const std::string& text, const std::string& wanted)
{
  // Whole lines are compared after squeezing, so the padding that lines up columns does not
  // matter.
  for (const std::string& line : Lines(text))
    if (Squeezed(line) == wanted)
      return true;
  return false;
}

TEST(HostProgram, DescribesTheEffect)
{
  const RunResult run = RunHost({"describe"});
  ASSERT_EQ(run.mExitCode, 0) << run.mErr;
  // stderr must be exactly empty, so any warning printed by describe fails the test.
  EXPECT_EQ(run.mErr, "");
  const std::string& out = run.mOut;
  // The expected lines are written with single blanks, as Squeezed leaves them.
  const char* lines[] = {
      R"(package names: Quendale, Quendale)",
      R"(manufacturer name: Tlvn)",
      R"(package version: 66050 (1.2.2))",
      R"(effect: com.Tolvane.aax.Quendale)",
      R"(names: Quendale, Quendale)",
      R"(category: 2 (dynamics))",
      R"(manufacturer code: Tlvn)",
      R"(product code: Qndl)",
      R"(component 1: mono in, mono out)",
      R"(component 2: stereo in, stereo out)",
  };
  for (const char* line : lines)
    EXPECT_TRUE(HasLine(out, line)) << line << "\n" << out;

  // Each component's properties, mono first.
  const std::string mono = out.substr(out.find("component 1:"), out.find("component 2:") - out.find("component 1:"));
  const std::string stereo = out.substr(out.find("component 2:"));
  // Each tuple holds a component's text with its expected native type, AudioSuite type and stem.
  for (const auto& [text, native, audioSuite, stem] :
       {std::tuple{mono, "IEF1", "IEA1", "mono (0x00000001)"}, std::tuple{stereo, "IEF2", "IEA2", "stereo (0x00010002)"}})
  {
    EXPECT_TRUE(HasLine(text, std::string("property 13: native type ") + native)) << text;
    EXPECT_TRUE(HasLine(text, std::string("property 14: AudioSuite type ") + audioSuite)) << text;
    EXPECT_TRUE(HasLine(text, std::string("property 51: input stem ") + stem)) << text;
    EXPECT_TRUE(HasLine(text, std::string("property 52: output stem ") + stem)) << text;
    EXPECT_TRUE(HasLine(text, "property 56: latency contribution 0")) << text;
    EXPECT_TRUE(HasLine(text, "property 11: manufacturer code Tlvn")) << text;
    EXPECT_TRUE(HasLine(text, "property 12: product code Qndl")) << text;
    EXPECT_TRUE(HasLine(text, "property 60: can bypass 1")) << text;
    EXPECT_TRUE(HasLine(text, "property 306: uses transport 1")) << text;
  }

  // The module named explicitly gives the same description.
  const RunResult named = RunHost({"describe", "--module", QUENDALE_MODULE});
  EXPECT_EQ(named.mExitCode, 0);
  EXPECT_EQ(named.mOut, out);
}

// Splits a params line into its columns (separated by two or more blanks).
std::vector<std::string> Columns(const std::string& line)
{
  std::vector<std::string> columns;
  std::string column;
  for (size_t i = 0; i <= line.size(); ++i)
  {
    // Two blanks in a row, or the end of the line, end a column, so single blanks stay inside
    // names such as "HPF freq".
    const bool separator = i == line.size() || (line[i] == ' ' && i + 1 < line.size() && line[i + 1] == ' ');
    if (!separator)
    {
      // Blanks at the start of a column are skipped; with three blanks in a row, the third one
      // would otherwise start the next column.
      if (!(column.empty() && line[i] == ' '))
        column += line[i];
      continue;
    }
    // Runs of several blanks never yield empty columns.
    if (!column.empty())
      columns.push_back(column);
    column.clear();
  }
  return columns;
}

TEST(HostProgram, ListsTheParameters)
{
  const RunResult run = RunHost({"params"});
  ASSERT_EQ(run.mExitCode, 0) << run.mErr;
  const std::vector<std::string> lines = Lines(run.mOut);
  // A header line and one row for each of the 16 parameters, indices 0 to 15.
  ASSERT_EQ(lines.size(), 17u) << run.mOut;
  EXPECT_EQ(Columns(lines[0]),
            (std::vector<std::string>{"index", "identifier", "name", "normalized", "text", "steps", "type"}));
  // Columns are index, identifier, name, normalized value, text, steps and type, in the
  // parameters' default state.
  const std::vector<std::vector<std::string>> expected = {
      {"0", "MasterBypassID", "Master Bypass", "0.000000", "bypass", "2", "discrete"},
      {"1", "1", "HPF in", "1.000000", "HPF In", "2", "discrete"},
      {"2", "2", "HPF freq", "0.124939", "20.00Hz", "128", "continuous"},
      {"3", "3", "Ceiling", "0.950000", "-0.50dB", "128", "continuous"},
      {"4", "4", "Gain", "0.000000", "0.00dB", "128", "continuous"},
      {"5", "5", "Release", "0.349485", "5.00", "128", "continuous"},
      {"6", "6", "ISP", "0.000000", "Sample Peak", "2", "discrete"},
      {"7", "7", "Dither", "0.000000", "Off", "5", "discrete"},
      {"8", "8", "Bypass", "0.000000", "Process", "2", "discrete"},
      {"9", "9", "St Link", "1.000000", "X-Link", "2", "discrete"},
      {"10", "10", "GR Comp", "0.000000", "Out", "2", "discrete"},
      {"11", "11", "Delta", "0.000000", "Normal", "2", "discrete"},
      {"12", "12", "Gainx2", "0.000000", "Gainx1", "2", "discrete"},
      {"13", "13", "Ceilingx2", "0.000000", "Ceilingx1", "2", "discrete"},
      {"14", "14", "AB Release", "0.000000", "A shape", "2", "discrete"},
      {"15", "15", "Out Fader", "1.000000", "0.00dB", "128", "continuous"},
  };
  for (std::size_t i = 0; i < expected.size(); ++i)
    EXPECT_EQ(Columns(lines[i + 1]), expected[i]) << lines[i + 1];
}

TEST(HostProgram, SettingsByNameOrIdentifierWithOrWithoutUnit)
{
  // Parameters are named by name, by numeric identifier or in lower case. Values are given with or
  // without a unit, and both the "--set X" and "--set=X" forms are used.
  const RunResult run = RunHost({"params", "--set", "Ceiling=-1dB", "--set", "Dither=16 Shaped", "--set", "15=-96",
                                 "--set", "hpf freq=30", "--set=St Link=Indep", "--set", "Master Bypass=on",
                                 "--set", "5=100"});
  ASSERT_EQ(run.mExitCode, 0) << run.mErr;
  const std::vector<std::string> lines = Lines(run.mOut);
  ASSERT_EQ(lines.size(), 17u);
  // Row 0 is the header, so a parameter's row is its index plus one.
  auto row = [&](int index) { return Columns(lines[static_cast<std::size_t>(index) + 1]); };
  EXPECT_EQ(row(3)[4], "-1.00dB");
  // Ceiling moves from the default 0.950000 at -0.50dB to 0.900000 at -1.00dB.
  EXPECT_EQ(row(3)[3], "0.900000");
  EXPECT_EQ(row(7)[4], "16 Shaped");
  EXPECT_EQ(row(15)[4], "-96.00dB");
  EXPECT_EQ(row(2)[4], "30.00Hz");
  EXPECT_EQ(row(9)[4], "Indep");
  EXPECT_EQ(row(0)[4], "on");
  EXPECT_EQ(row(5)[4], "100.00");
}

// Each form a value takes gives the value it names, and every text params shows, given back as a
// setting, gives the value it shows.
TEST(HostProgram, SettingsInEachFormAndTheTextsParamsShows)
{
  // Each setting is given its index (the row to read) and the text that row must show.
  const std::tuple<const char*, int, const char*> forms[] = {
      {"Ceiling=-1 dB", 3, "-1.00dB"},   {"Ceiling=-1DB", 3, "-1.00dB"},
      {"ceiling=-2.5 db", 3, "-2.50dB"}, {"Ceiling=-10", 3, "-10.00dB"},
      {"Ceiling=0dB", 3, "0.00dB"},      {"Gain=+6", 4, "6.00dB"},
      {"Gain=1e1", 4, "10.00dB"},        {"Gain=.5dB", 4, "0.50dB"},
      {"HPF freq=150Hz", 2, "150.00Hz"}, {"HPF freq=15 Hz", 2, "15.00Hz"},
      {"Release=100", 5, "100.00"},      {"Release=1.", 5, "1.00"},
      {"Out Fader=-96", 15, "-96.00dB"}, {"Out Fader=-15.27dB", 15, "-15.27dB"},
      {"St Link=Indep", 9, "Indep"},     {"Dither=24 Shaped", 7, "24 Shaped"},
  };
  for (const auto& [setting, index, text] : forms)
  {
    SCOPED_TRACE(setting);
    // Each form runs on its own, so the settings cannot affect one another.
    const RunResult run = RunHost({"params", "--set", setting});
    ASSERT_EQ(run.mExitCode, 0) << run.mErr;
    const std::vector<std::string> lines = Lines(run.mOut);
    ASSERT_EQ(lines.size(), 17u);
    EXPECT_EQ(Columns(lines[static_cast<std::size_t>(index) + 1])[4], text);
  }

  // The default state, and a state with most parameters changed.
  const std::vector<std::vector<std::string>> states = {
      {},
      {"--set", "Ceiling=-3.25", "--set", "Gain=7.5", "--set", "HPF freq=47.43", "--set", "Release=33.3",
       "--set", "Out Fader=-15.27", "--set", "Dither=16 Flat", "--set", "ISP=ISP", "--set",
       "Master Bypass=on"},
  };
  for (const std::vector<std::string>& state : states)
  {
    std::vector<std::string> arguments = {"params"};
    arguments.insert(arguments.end(), state.begin(), state.end());
    const RunResult shown = RunHost(arguments);
    ASSERT_EQ(shown.mExitCode, 0) << shown.mErr;
    const std::vector<std::string> lines = Lines(shown.mOut);
    ASSERT_EQ(lines.size(), 17u);
    std::vector<std::string> again = {"params"};
    for (std::size_t i = 1; i < lines.size(); ++i)
    {
      const std::vector<std::string> columns = Columns(lines[i]);
      ASSERT_EQ(columns.size(), 7u) << lines[i];
      // Each row's text (column 4) is set back under its name (column 2) for all 16 parameters.
      again.insert(again.end(), {"--set", columns[2] + "=" + columns[4]});
    }
    const RunResult read = RunHost(again);
    ASSERT_EQ(read.mExitCode, 0) << read.mErr;
    // The output must be identical, so every shown text has to parse back to the same normalized
    // value to six decimals.
    EXPECT_EQ(read.mOut, shown.mOut);
  }
}

TEST(HostProgram, ExampleRunOfTheReadme)
{
  const ScratchDir dir;
  // The test-signal program writes the input file, which is read later as the reference for frames
  // and peak.
  const RunResult made = RunProgram(QUENDALE_TESTSIGNAL_PROGRAM, {dir / "example.wav"});
  ASSERT_EQ(made.mExitCode, 0) << made.mErr;
  const RunResult run = RunHost({"process", dir / "example.wav", dir / "example-limited.wav", "--set", "Gain=6dB"});
  ASSERT_EQ(run.mExitCode, 0) << run.mErr;
  // stderr carries only the processing time, for scripts that compare plug-ins by it.
  const std::vector<std::string> errLines = Lines(run.mErr);
  // stderr must hold exactly one line, so any extra message fails the test.
  ASSERT_EQ(errLines.size(), 1u) << run.mErr;
  ASSERT_EQ(errLines[0].rfind("dsp_cpu=", 0), 0u) << run.mErr;
  // substr(8) skips the eight characters of "dsp_cpu="; stod throws when the rest is not a number.
  EXPECT_GT(std::stod(errLines[0].substr(8)), 0.0) << run.mErr;
  // 176400 frames at 44100 Hz are 4 seconds. 14752 samples / 44100 Hz = 0.33451 s, shown as 334.51
  // ms.
  for (const char* line : {"frames: 176400", "rate: 44100 Hz", "channels: 2", "format: pcm16",
                           "latency: 14752 samples (334.51 ms), compensated", "peak in: -0.00 dBFS",
                           "peak out: -0.50 dBFS"})
    EXPECT_TRUE(HasLine(run.mOut, line)) << line << "\n" << run.mOut;
  const std::vector<std::string> lines = Lines(run.mOut);
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(lines.front().find("example.wav -> "), std::string::npos) << run.mOut;
  EXPECT_NE(lines.front().find("example-limited.wav"), std::string::npos) << run.mOut;
  EXPECT_NE(run.mOut.find("x real time"), std::string::npos) << run.mOut;
  EXPECT_NE(run.mOut.find("s inside the render calls, "), std::string::npos) << run.mOut;

  Sound in, out;
  ASSERT_TRUE(ReadSound(dir / "example.wav", in));
  ASSERT_TRUE(ReadSound(dir / "example-limited.wav", out));
  EXPECT_EQ(out.Frames(), in.Frames());
  // -0.50 dB gives 10^(-0.5/20), about 0.944061.
  EXPECT_LE(out.Peak(), 0.944061 + 1.0 / 65536.0); // the ceiling, within half a step of the format
  // Only the two sound files may remain, so no temporary file is left behind.
  EXPECT_EQ(dir.Files(), (std::vector<std::string>{"example-limited.wav", "example.wav"}));
}

// The example's file type follows its name, as the host program's outputs do; its numbers are read
// whole and strictly.
TEST(HostProgram, ExampleSignalTypeAndOptions)
{
  struct ExampleCase
  {
    // mExit is 1 in the cases with a refused file type or format, and 2 in those with a number
    // that does not read whole.
    std::vector<std::string> mArguments; // after the file's name
    const char* mName;
    int mFormat; // 0: refused
    int mExit;
  };
  // A name without an extension gives WAV, and FLAC with float samples is refused.
  const ExampleCase cases[] = {
      {{}, "example.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 0},
      {{}, "example", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 0},
      {{}, "example.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 0},
      {{"--format", "pcm24"}, "example.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_24, 0},
      {{"--format", "float"}, "example.caf", SF_FORMAT_CAF | SF_FORMAT_FLOAT, 0},
      {{}, "example.xyz", 0, 1},
      {{"--format", "float"}, "example.flac", 0, 1},
      {{"--channels", "2.5"}, "example.wav", 0, 2},
      {{"--rate", "44100.7"}, "example.wav", 0, 2},
      {{"--rate", "44100x"}, "example.wav", 0, 2},
  };
  for (const ExampleCase& c : cases)
  {
    SCOPED_TRACE(std::string(c.mName) + (c.mArguments.empty() ? "" : " " + c.mArguments[0] + " " + c.mArguments[1]));
    // Each case has a fresh folder, so the empty-folder check sees only this case's files.
    const ScratchDir dir;
    std::vector<std::string> arguments = {dir / c.mName, "--seconds", "0.1"};
    arguments.insert(arguments.end(), c.mArguments.begin(), c.mArguments.end());
    const RunResult run = RunProgram(QUENDALE_TESTSIGNAL_PROGRAM, arguments);
    EXPECT_EQ(run.mExitCode, c.mExit) << run.mErr;
    if (c.mFormat == 0)
    {
      // A refused case leaves one line of error and no file.
      EXPECT_EQ(Lines(run.mErr).size(), 1u) << run.mErr;
      EXPECT_TRUE(dir.Files().empty());
      continue;
    }
    Sound sound;
    ASSERT_TRUE(ReadSound(dir / c.mName, sound));
    EXPECT_EQ(sound.mFormat, c.mFormat);
    // 0.1 seconds at 44100 Hz give 4410 frames.
    EXPECT_EQ(sound.Frames(), 4410);
  }
}

} // namespace

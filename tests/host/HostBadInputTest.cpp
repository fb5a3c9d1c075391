// Bad input to the host program: one line on stderr naming the problem, a non-zero exit, no crash,
// and nothing written to OUT.

#include "HostProgram.h"
#include "SoundFiles.h"

#include <sndfile.h>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace
{

// One case of the table: the arguments the host is run with, text that its single error line must
// contain, and the exit code it must end with.
struct BadInput
{
  const char* mWhat;
  std::vector<std::string> mArguments; // "@x" stands for the file x in the scratch directory
  const char* mNamed;                  // text the error line contains
  // The table expects 1 for the other faults: files that are missing, unreadable or unwritable,
  // and inputs the plug-in or editor refuses.
  int mExitCode;                       // 2 for the command line's own faults, a --set value among them
};

// Each case runs the host once in a fresh scratch directory. It then checks four things: the
// process exited rather than died, stderr holds exactly one line starting "quendale-host: " that
// names the problem, stdout is empty, and the directory's files are as before.
TEST(HostBadInput, OneLineErrorAndNoOutput)
{
  // A value that parses but lies outside what is accepted is still a command-line fault when it is
  // a --set value. For example, "Gain=100" expects code 2 with "0 to 10 dB". A --scale of 3
  // expects code 1 with "scale 3", while a --scale of 0 expects code 2.
  const BadInput cases[] = {
      {"missing input", {"process", "@missing.wav", "@out.wav"}, "missing.wav: No such file or directory", 1},
      {"input that is not sound", {"process", "@text.wav", "@out.wav"}, "cannot read", 1},
      {"input that is a directory", {"process", "@dir", "@out.wav"}, "Is a directory", 1},
      {"three channels", {"process", "@three.wav", "@out.wav"}, "has 3 channels", 1},
      {"unknown parameter", {"process", "@in.wav", "@out.wav", "--set", "Loudness=3"}, "\"Loudness\"", 2},
      {"unreadable number", {"process", "@in.wav", "@out.wav", "--set", "Ceiling=loud"}, "\"loud\"", 2},
      {"unknown choice", {"process", "@in.wav", "@out.wav", "--set", "Dither=16flat"}, "16 Shaped", 2},
      {"empty value", {"process", "@in.wav", "@out.wav", "--set", "Ceiling="}, "Ceiling", 2},
      {"number with text after it", {"params", "--set", "Ceiling=-1garbage"}, "for Ceiling: it takes", 2},
      {"unit the parameter does not have", {"params", "--set", "HPF freq=0.05kHz"}, "for HPF freq", 2},
      {"number above the range", {"process", "@in.wav", "@out.wav", "--set", "Gain=100"}, "0 to 10 dB", 2},
      {"number below the range", {"run", "@in.wav", "--set", "HPF freq=10"}, "takes 15 to 150 Hz", 2},
      {"choice given by its index", {"editor", "--screenshot", "@s.png", "--set", "Dither=2"}, "16 Flat", 2},
      {"rate the plug-in does not take", {"process", "@fast.wav", "@out.wav"}, "at 1500000000 Hz (it", 1},
      {"setting without value", {"process", "@in.wav", "@out.wav", "--set", "Ceiling"}, "NAME=VALUE", 2},
      {"short state file", {"process", "@in.wav", "@out.wav", "--load-state", "@short.bin"}, "holds 7 bytes", 1},
      {"long state file", {"process", "@in.wav", "@out.wav", "--load-state", "@long.bin"}, "long.bin", 1},
      {"huge state file", {"process", "@in.wav", "@out.wav", "--load-state", "@huge.bin"}, "huge.bin", 1},
      {"missing state file", {"process", "@in.wav", "@out.wav", "--load-state", "@none.bin"}, "none.bin", 1},
      {"state file unwritable", {"process", "@in.wav", "@out.wav", "--save-state", "@nodir/s.bin"}, "s.bin", 1},
      {"block of 0", {"process", "@in.wav", "@out.wav", "--block", "0"}, "--block", 2},
      {"block not a number", {"process", "@in.wav", "@out.wav", "--block", "many"}, "\"many\"", 2},
      {"unknown format", {"process", "@in.wav", "@out.wav", "--format", "mp3"}, "\"mp3\"", 2},
      {"missing output operand", {"process", "@in.wav"}, "output", 2},
      {"unknown option", {"process", "@in.wav", "@out.wav", "--gain", "3"}, "--gain", 2},
      {"option of another command", {"describe", "--block", "64"}, "--block", 2},
      {"unknown command", {"render", "@in.wav", "@out.wav"}, "\"render\"", 2},
      {"no command", {}, "no command", 2},
      {"missing module", {"process", "@in.wav", "@out.wav", "--module", "@none.so"}, "none.so", 1},
      {"module that is not a plug-in", {"describe", "--module", "@text.wav"}, "text.wav", 1},
      {"output directory missing", {"process", "@in.wav", "@nodir/out.wav"}, "nodir/out.wav", 1},
      {"unknown parameter in params", {"params", "--set", "Loudness=3"}, "\"Loudness\"", 2},
      {"editor without a picture", {"editor"}, "--screenshot", 2},
      {"editor with a file operand", {"editor", "@in.wav", "--screenshot", "@s.png"}, "in.wav", 2},
      {"scale not a number", {"editor", "--screenshot", "@s.png", "--scale", "big"}, "\"big\"", 2},
      {"scale of 0", {"editor", "--screenshot", "@s.png", "--scale", "0"}, "--scale", 2},
      {"scale the editor does not take", {"editor", "--screenshot", "@s.png", "--scale", "3"}, "scale 3", 1},
      {"missing picture input", {"editor", "--screenshot", "@s.png", "--input", "@none.wav"}, "none.wav", 1},
      {"3-channel input", {"editor", "--screenshot", "@s.png", "--input", "@three.wav"}, "3 channels", 1},
      {"picture directory missing", {"editor", "--screenshot", "@nodir/s.png"}, "nodir/s.png", 1},
      {"unknown parameter in editor", {"editor", "--screenshot", "@s.png", "--set", "Loud=3"}, "\"Loud\"", 2},
      {"option of run for editor", {"editor", "--screenshot", "@s.png", "--output", "@o.wav"}, "--output", 2},
      {"run without input", {"run"}, "input", 2},
      {"run of a missing file", {"run", "@missing.wav"}, "missing.wav", 1},
      {"run of an empty file", {"run", "@empty.wav"}, "no audio", 1},
      {"process of an empty file", {"process", "@empty.wav", "@out.wav"}, "empty.wav holds no audio", 1},
      {"unknown parameter in run", {"run", "@in.wav", "--set", "Loudness=3"}, "\"Loudness\"", 2},
      {"run output directory missing", {"run", "@in.wav", "--output", "@nodir/o.wav"}, "nodir/o.wav", 1},
  };

  // Each case gets its own directory, so a file that one case wrongly leaves behind cannot change
  // the outcome of the next.
  for (const BadInput& c : cases)
  {
    SCOPED_TRACE(c.mWhat);
    const ScratchDir dir;
    // Every fixture is written for every case, whether the case uses it or not. fast.wav is
    // written at 1500000000 Hz, empty.wav with 0 frames, and text.wav as 200 'x' bytes.
    // short.bin's 7 bytes are what the "holds 7 bytes" case expects to see named.
    WriteSignal(dir / "in.wav", ESignal::kLoud, 44100, 2, SF_FORMAT_PCM_16, 2000);
    WriteSignal(dir / "three.wav", ESignal::kLoud, 44100, 3, SF_FORMAT_PCM_16, 2000);
    WriteSignal(dir / "fast.wav", ESignal::kLoud, 1500000000, 2, SF_FORMAT_PCM_16, 2000);
    WriteSignal(dir / "empty.wav", ESignal::kLoud, 44100, 2, SF_FORMAT_PCM_16, 0);
    WriteBytes(dir / "text.wav", std::vector<unsigned char>(200, 'x'));
    WriteBytes(dir / "short.bin", std::vector<unsigned char>(7, 0));
    WriteBytes(dir / "long.bin", std::vector<unsigned char>(128, 0));
    WriteBytes(dir / "huge.bin", std::vector<unsigned char>(1 << 20, 0));
    mkdir((dir / "dir").c_str(), 0755);
    // The snapshot is taken after all fixtures exist, so the only difference the later comparison
    // can find is a file the run added or removed.
    const std::vector<std::string> before = dir.Files();

    const RunResult run = RunHost(InDir(dir, c.mArguments));

    // A zero signal means the process ended through an exit code and not by being killed, which is
    // how a crash would show.
    EXPECT_EQ(run.mSignal, 0);
    EXPECT_EQ(run.mExitCode, c.mExitCode);
    // Lines are counted after WithoutFontNotice, so stderr must come down to exactly one line. The
    // whole of stderr is printed when it does not.
    const std::vector<std::string> lines = Lines(WithoutFontNotice(run.mErr));
    ASSERT_EQ(lines.size(), 1u) << run.mErr;
    // rfind with start position 0 can only match at the beginning, so this is a starts-with test
    // on the program's prefix.
    EXPECT_EQ(lines[0].rfind("quendale-host: ", 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find(c.mNamed), std::string::npos) << lines[0];
    EXPECT_EQ(run.mOut, "");
    EXPECT_EQ(dir.Files(), before); // no output, no temporary file left
  }
}

// A run that fails on its command line leaves an existing OUT untouched. Here 100 'p' bytes
// written beforehand must read back unchanged after the run exits with 2 over "Ceiling=loud".
TEST(HostBadInput, ExistingOutputIsKeptOnFailure)
{
  const ScratchDir dir;
  WriteSignal(dir / "in.wav", ESignal::kLoud, 44100, 2, SF_FORMAT_PCM_16, 2000);
  const std::vector<unsigned char> previous(100, 'p');
  WriteBytes(dir / "out.wav", previous);
  const RunResult run = RunHost({"process", dir / "in.wav", dir / "out.wav", "--set", "Ceiling=loud"});
  EXPECT_EQ(run.mExitCode, 2);
  EXPECT_EQ(ReadBytes(dir / "out.wav"), previous);
}

// Help may be asked for alone, after a command, or after other operands and options. Each time it
// prints usage on stdout, writes nothing to stderr and exits 0. "process in.wav out.wav -h"
// succeeds although no in.wav exists in the working directory.
TEST(HostBadInput, HelpIsNotAnError)
{
  const std::vector<std::vector<std::string>> lines = {
      {"--help"},
      {"-h"},
      {"describe", "--help"},
      {"params", "--set", "Gain=3", "--help"},
      {"process", "--help"},
      {"process", "in.wav", "out.wav", "-h"},
      {"editor", "--help"},
      {"run", "--help"},
  };
  for (const std::vector<std::string>& line : lines)
  {
    // The trace names a line by its first and last words, e.g. "params --help"; a one-word line
    // such as "-h" is named by that word alone.
    SCOPED_TRACE(line.front() + (line.size() > 1 ? " " + line.back() : ""));
    const RunResult run = RunHost(line);
    EXPECT_EQ(run.mExitCode, 0);
    // The usage text must open stdout, checked as a starts-with test with the whole output printed
    // on failure.
    EXPECT_EQ(run.mOut.rfind("usage: quendale-host", 0), 0u) << run.mOut;
    EXPECT_EQ(run.mErr, "");
  }
}

} // namespace

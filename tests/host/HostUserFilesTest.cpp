// The host program and its user's files: it never writes over its own input, never replaces a
// link, a device or a file the user may not write, never reports success for audio it could not
// read whole, takes a sound file's type from its name, and leaves nothing half written.

#include "HostProgram.h"
#include "SoundFiles.h"

#include <sndfile.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <thread>
#include <unistd.h>

namespace
{

namespace fs = std::filesystem;

// Cuts a file to its first bytes.
void Cut(const std::string& path, std::size_t bytes)
{
  std::vector<unsigned char> data = ReadBytes(path);
  data.resize(bytes);
  WriteBytes(path, data);
}

constexpr int kFrames = 2000;

struct Refusal
{
  const char* mWhat;
  std::vector<std::string> mArguments; // "@x": the file x in the scratch directory
  const char* mNamed;                  // text the error line contains
  // Makes what the case needs beside in.wav and state.bin; false when this machine cannot.
  bool (*mSetUp)(const ScratchDir& dir) = nullptr;
};

TEST(HostUserFiles, RefusalsTouchNoFile)
{
  const Refusal cases[] = {
      {"OUT is IN", {"process", "@in.wav", "@in.wav"}, "same file as the input"},
      {"OUT is IN by another path", {"process", "@in.wav", "@./in.wav"}, "same file as the input"},
      {"OUT is IN through a linked folder",
       {"process", "@in.wav", "@here/in.wav"},
       "same file as the input",
       [](const ScratchDir& dir) { return symlink(".", (dir / "here").c_str()) == 0; }},
      {"OUT a link to IN",
       {"process", "@in.wav", "@link.wav"},
       "same file as the input",
       [](const ScratchDir& dir) { return symlink("in.wav", (dir / "link.wav").c_str()) == 0; }},
      {"OUT a hard link to IN",
       {"process", "@in.wav", "@hard.wav"},
       "same file as the input",
       [](const ScratchDir& dir) { return link((dir / "in.wav").c_str(), (dir / "hard.wav").c_str()) == 0; }},
      {"saved state over IN",
       {"process", "@in.wav", "@out.wav", "--save-state", "@in.wav"},
       "same file as the input"},
      {"saved state over the loaded state",
       {"process", "@in.wav", "@out.wav", "--load-state", "@state.bin", "--save-state", "@state.bin"},
       "same file as the input"},
      {"saved state over OUT",
       {"process", "@in.wav", "@out.wav", "--save-state", "@./out.wav"},
       "same file as the output"},
      {"run output over IN", {"run", "@in.wav", "--output", "@in.wav"}, "same file as the input"},
      {"picture over the editor's input",
       {"editor", "--screenshot", "@in.png", "--input", "@in.png"},
       "same file",
       [](const ScratchDir& dir) { return link((dir / "in.wav").c_str(), (dir / "in.png").c_str()) == 0; }},
      {"picture of another type than PNG",
       {"editor", "--screenshot", "@shot.jpg"},
       "the picture is a PNG file"},
      {"OUT named -", {"process", "@in.wav", "-"}, "cannot write -: name a file"},
      {"run output named -", {"run", "@in.wav", "--output", "-"}, "cannot write -: name a file"},
      {"OUT a pipe",
       {"process", "@in.wav", "@fifo.wav"},
       "fifo.wav: it is not a regular file",
       [](const ScratchDir& dir) { return mkfifo((dir / "fifo.wav").c_str(), 0644) == 0; }},
      {"OUT a device",
       {"process", "@in.wav", "@null.wav"},
       "null.wav: it is not a regular file",
       [](const ScratchDir& dir)
       { return mknod((dir / "null.wav").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0; }},
      {"saved state to a pipe",
       {"process", "@in.wav", "@out.wav", "--save-state", "@fifo.bin"},
       "not a regular file",
       [](const ScratchDir& dir) { return mkfifo((dir / "fifo.bin").c_str(), 0644) == 0; }},
      {"run output to a pipe",
       {"run", "@in.wav", "--output", "@fifo.wav"},
       "not a regular file",
       [](const ScratchDir& dir) { return mkfifo((dir / "fifo.wav").c_str(), 0644) == 0; }},
      {"OUT a folder",
       {"process", "@in.wav", "@folder.wav"},
       "Is a directory",
       [](const ScratchDir& dir) { return mkdir((dir / "folder.wav").c_str(), 0755) == 0; }},
      {"OUT a link to nothing",
       {"process", "@in.wav", "@dangling.wav"},
       "does not exist",
       [](const ScratchDir& dir) { return symlink("nothing.wav", (dir / "dangling.wav").c_str()) == 0; }},
      {"OUT a loop of links",
       {"process", "@in.wav", "@loop.wav"},
       "Too many levels of symbolic links",
       [](const ScratchDir& dir) { return symlink("loop.wav", (dir / "loop.wav").c_str()) == 0; }},
      {"OUT of no sound type",
       {"process", "@in.wav", "@out.xyz"},
       "out.xyz: no sound file type has the extension .xyz"},
      {"run output of no sound type", {"run", "@in.wav", "--output", "@out.xyz"}, "extension .xyz"},
      {"float samples in FLAC",
       {"process", "@in.wav", "@out.flac", "--format", "float"},
       "FLAC files cannot hold"},
      {"the input's float samples in FLAC",
       {"process", "@float.wav", "@out.flac"},
       "float samples at 44100 Hz (--format chooses another sample format)",
       [](const ScratchDir& dir)
       {
         WriteSignal(dir / "float.wav", ESignal::kLoud, 44100, 2, SF_FORMAT_FLOAT, kFrames);
         return true;
       }},
      {"input cut short",
       {"process", "@cut.wav", "@out.wav"},
       "cut.wav is cut short: its header announces 2000 frames, only 1000 are there",
       [](const ScratchDir& dir)
       {
         WriteSignal(dir / "cut.wav", ESignal::kLoud, 44100, 2, SF_FORMAT_PCM_16, kFrames);
         Cut(dir / "cut.wav", 44 + 4 * kFrames / 2);
         return true;
       }},
  };

  for (const Refusal& c : cases)
  {
    SCOPED_TRACE(c.mWhat);
    const ScratchDir dir;
    WriteSignal(dir / "in.wav", ESignal::kLoud, 44100, 2, SF_FORMAT_PCM_16, kFrames);
    WriteBytes(dir / "state.bin", std::vector<unsigned char>(120, 0));
    if (c.mSetUp && !c.mSetUp(dir))
    {
      std::printf("[ SKIPPED  ] %s: cannot be set up on this machine\n", c.mWhat);
      continue;
    }
    const std::map<std::string, std::string> before = Snapshot(dir.Path());

    const RunResult run = RunHost(InDir(dir, c.mArguments));

    EXPECT_EQ(run.mExitCode, 1);
    const std::vector<std::string> lines = Lines(run.mErr);
    ASSERT_EQ(lines.size(), 1u) << run.mErr;
    EXPECT_EQ(lines[0].rfind("quendale-host: ", 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find(c.mNamed), std::string::npos) << lines[0];
    EXPECT_EQ(run.mOut, "");
    EXPECT_EQ(Snapshot(dir.Path()), before);
  }
}

TEST(HostUserFiles, InputsCutShortAreRefusedWholeOnesRead)
{
  struct Container
  {
    const char* mName;
    int mFormat;
  };
  const Container containers[] = {
      {"in.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16},        {"in-float.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT},
      {"in-ext.wav", SF_FORMAT_WAVEX | SF_FORMAT_PCM_24},  {"in.rf64", SF_FORMAT_RF64 | SF_FORMAT_PCM_16},
      {"in.w64", SF_FORMAT_W64 | SF_FORMAT_PCM_16},        {"in.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_16},
      {"in-float.aiff", SF_FORMAT_AIFF | SF_FORMAT_FLOAT}, {"in.au", SF_FORMAT_AU | SF_FORMAT_PCM_16},
      {"in.caf", SF_FORMAT_CAF | SF_FORMAT_PCM_16},        {"in.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16},
  };
  constexpr std::int64_t kLong = 48000;
  for (const Container& c : containers)
  {
    SCOPED_TRACE(c.mName);
    const ScratchDir dir;
    const std::string in = dir / c.mName;
    WriteSignal(in, ESignal::kLoud, 48000, 2, c.mFormat & SF_FORMAT_SUBMASK, kLong,
                c.mFormat & SF_FORMAT_TYPEMASK);

    RunResult run = RunHost({"process", in, dir / "out.wav"});
    ASSERT_EQ(run.mExitCode, 0) << run.mErr;
    Sound out;
    ASSERT_TRUE(ReadSound(dir / "out.wav", out));
    EXPECT_EQ(out.Frames(), kLong);
    fs::remove(dir / "out.wav");

    Cut(in, ReadBytes(in).size() / 2);
    run = RunHost({"process", in, dir / "out.wav"});
    EXPECT_EQ(run.mExitCode, 1);
    const std::vector<std::string> lines = Lines(run.mErr);
    ASSERT_EQ(lines.size(), 1u) << run.mErr;
    EXPECT_NE(lines[0].find(in), std::string::npos) << lines[0];
    EXPECT_EQ(dir.Files(), std::vector<std::string>{c.mName});
  }
}

TEST(HostUserFiles, LengthLeftOpenByAStreamingWriterIsNoCut)
{
  // A writer that cannot go back leaves the data length at its largest value: the audio runs to the
  // end of the file.
  const ScratchDir dir;
  WriteSignal(dir / "in.wav", ESignal::kLoud, 44100, 2, SF_FORMAT_PCM_16, kFrames);
  std::vector<unsigned char> bytes = ReadBytes(dir / "in.wav");
  const std::string text(bytes.begin(), bytes.end());
  const std::size_t data = text.find("data");
  ASSERT_NE(data, std::string::npos);
  std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(data + 4), 4, 0xFF);
  WriteBytes(dir / "in.wav", bytes);

  const RunResult run = RunHost({"process", dir / "in.wav", dir / "out.wav"});
  ASSERT_EQ(run.mExitCode, 0) << run.mErr;
  Sound out;
  ASSERT_TRUE(ReadSound(dir / "out.wav", out));
  EXPECT_EQ(out.Frames(), kFrames);
}

TEST(HostUserFiles, TypeOfOutputFollowsItsName)
{
  struct Name
  {
    const char* mName;
    int mContainer;
  };
  // The input is an AIFF file, so that a name without an extension shows the input's type.
  const Name names[] = {{"out.wav", SF_FORMAT_WAV},   {"OUT.WAV", SF_FORMAT_WAV},
                        {"out.aiff", SF_FORMAT_AIFF}, {"out.aif", SF_FORMAT_AIFF},
                        {"out.flac", SF_FORMAT_FLAC}, {"out.caf", SF_FORMAT_CAF},
                        {"out.w64", SF_FORMAT_W64},   {"out", SF_FORMAT_AIFF}};
  const ScratchDir dir;
  WriteSignal(dir / "in.aiff", ESignal::kLoud, 44100, 2, SF_FORMAT_PCM_16, kFrames, SF_FORMAT_AIFF);
  Sound in;
  ASSERT_TRUE(ReadSound(dir / "in.aiff", in));
  for (const Name& name : names)
  {
    SCOPED_TRACE(name.mName);
    const RunResult run = RunHost({"process", dir / "in.aiff", dir / name.mName, "--set", "Bypass=Bypass"});
    ASSERT_EQ(run.mExitCode, 0) << run.mErr;
    Sound out;
    ASSERT_TRUE(ReadSound(dir / name.mName, out));
    EXPECT_EQ(out.mFormat & SF_FORMAT_TYPEMASK, name.mContainer);
    EXPECT_EQ(out.mFormat & SF_FORMAT_SUBMASK, SF_FORMAT_PCM_16);
    EXPECT_EQ(out.mInts, in.mInts);
    fs::remove(dir / name.mName);
  }
}

TEST(HostUserFiles, LinksAreWrittenThroughAndKept)
{
  const ScratchDir dir;
  WriteSignal(dir / "in.wav", ESignal::kLoud, 44100, 2, SF_FORMAT_PCM_16, kFrames);
  WriteBytes(dir / "sound.wav", std::vector<unsigned char>(100, 'p'));
  WriteBytes(dir / "state.bin", std::vector<unsigned char>(10, 's'));
  chmod((dir / "sound.wav").c_str(), 0640);
  mkdir((dir / "links").c_str(), 0755);
  // Relative links lead from their own folder.
  ASSERT_EQ(symlink("../sound.wav", (dir / "links/sound.wav").c_str()), 0);
  ASSERT_EQ(symlink(dir.Path().c_str(), (dir / "links/all").c_str()), 0);

  const RunResult run = RunHost({"process", dir / "in.wav", dir / "links/sound.wav", "--set", "Bypass=Bypass",
                                 "--save-state", dir / "links/all/state.bin"});
  ASSERT_EQ(run.mExitCode, 0) << run.mErr;

  EXPECT_EQ(fs::read_symlink(dir / "links/sound.wav"), "../sound.wav");
  EXPECT_EQ(fs::read_symlink(dir / "links/all"), dir.Path());
  struct stat status = {};
  ASSERT_EQ(lstat((dir / "sound.wav").c_str(), &status), 0);
  EXPECT_TRUE(S_ISREG(status.st_mode));
  EXPECT_EQ(status.st_mode & 0777, 0640u);
  Sound in, out;
  ASSERT_TRUE(ReadSound(dir / "in.wav", in));
  ASSERT_TRUE(ReadSound(dir / "sound.wav", out));
  EXPECT_EQ(out.mInts, in.mInts);
  EXPECT_EQ(ReadBytes(dir / "state.bin").size(), 120u);
  EXPECT_EQ(dir.Files(), (std::vector<std::string>{"in.wav", "links", "sound.wav", "state.bin"}));
}

// Runs the host program as an ordinary user: as it is when the tests are not run as root, else as
// "nobody" through setpriv or runuser. Empty arguments: no way to become that user here.
std::vector<std::string> AsOrdinaryUser(const std::vector<std::string>& arguments, std::string& program)
{
  program = QUENDALE_HOST_PROGRAM;
  if (geteuid() != 0)
    return arguments;
  std::vector<std::string> line;
  if (access("/usr/bin/setpriv", X_OK) == 0)
  {
    program = "/usr/bin/setpriv";
    line = {"--reuid=65534", "--regid=65534", "--clear-groups", QUENDALE_HOST_PROGRAM};
  }
  else if (access("/usr/sbin/runuser", X_OK) == 0)
  {
    program = "/usr/sbin/runuser";
    line = {"-u", "nobody", "--", QUENDALE_HOST_PROGRAM};
  }
  else
    return {};
  line.insert(line.end(), arguments.begin(), arguments.end());
  return line;
}

TEST(HostUserFiles, FileTheUserMayNotWriteIsKept)
{
  const ScratchDir dir;
  // A folder the user may write, holding a file of theirs that they may not.
  chmod(dir.Path().c_str(), 01777);
  WriteSignal(dir / "in.wav", ESignal::kLoud, 44100, 2, SF_FORMAT_PCM_16, kFrames);
  chmod((dir / "in.wav").c_str(), 0644);
  WriteBytes(dir / "locked.wav", std::vector<unsigned char>(100, 'k'));
  chmod((dir / "locked.wav").c_str(), 0444);
  const uid_t user = geteuid() == 0 ? 65534 : geteuid();
  ASSERT_EQ(lchown((dir / "locked.wav").c_str(), user, static_cast<gid_t>(-1)), 0);

  std::string program;
  const std::vector<std::string> probe = AsOrdinaryUser({"--help"}, program);
  if (probe.empty() || RunProgram(program, probe).mExitCode != 0)
    GTEST_SKIP() << "the host program cannot be run as an ordinary user here (no setpriv or runuser, or its "
                    "folder is closed to them)";
  const std::map<std::string, std::string> before = Snapshot(dir.Path());
  for (const char* option : {"", "--save-state"})
  {
    SCOPED_TRACE(*option ? option : "OUT");
    const std::vector<std::string> arguments =
        *option
            ? std::vector<std::string>{"process", dir / "in.wav", dir / "out.wav", option, dir / "locked.wav"}
            : std::vector<std::string>{"process", dir / "in.wav", dir / "locked.wav"};
    const RunResult run = RunProgram(program, AsOrdinaryUser(arguments, program));
    EXPECT_EQ(run.mExitCode, 1);
    EXPECT_EQ(run.mErr, "quendale-host: cannot write " + dir / "locked.wav" + ": Permission denied\n");
    EXPECT_EQ(Snapshot(dir.Path()), before);
  }

  // Root may replace it, as with cp; the file keeps its owner and permissions.
  if (geteuid() != 0)
    return;
  const RunResult run = RunHost({"process", dir / "in.wav", dir / "locked.wav"});
  ASSERT_EQ(run.mExitCode, 0) << run.mErr;
  struct stat status = {};
  ASSERT_EQ(stat((dir / "locked.wav").c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0444u);
  EXPECT_EQ(status.st_uid, user);
  Sound out;
  ASSERT_TRUE(ReadSound(dir / "locked.wav", out));
  EXPECT_EQ(out.Frames(), kFrames);
}

TEST(HostUserFiles, TargetReplacedWhileWrittenIsNotRenamedOver)
{
  // OUT is a regular file when the run starts and a pipe by the time the output is complete.
  const ScratchDir dir;
  WriteSignal(dir / "in.wav", ESignal::kLoud, 44100, 1, SF_FORMAT_PCM_16, 44100 * 30);
  WriteBytes(dir / "out.wav", std::vector<unsigned char>(100, 'o'));
  // Tiny blocks make the run long enough to change OUT while it writes.
  ProgramRun run(QUENDALE_HOST_PROGRAM, {"process", dir / "in.wav", dir / "out.wav", "--block", "1"});
  ASSERT_TRUE(WaitForTemporaryFile(dir, run));
  ASSERT_EQ(unlink((dir / "out.wav").c_str()), 0);
  ASSERT_EQ(mkfifo((dir / "out.wav").c_str(), 0644), 0);
  const std::map<std::string, std::string> changed = Snapshot(dir.Path());

  const RunResult result = run.Wait();
  EXPECT_EQ(result.mExitCode, 1);
  EXPECT_EQ(result.mErr, "quendale-host: cannot write " + dir / "out.wav" + ": it is not a regular file\n");
  const std::map<std::string, std::string> after = Snapshot(dir.Path());
  EXPECT_EQ(after.size(), 2u);
  EXPECT_EQ(after.at("out.wav"), changed.at("out.wav"));
}

} // namespace

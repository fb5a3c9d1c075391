// The host program and its user's files: it never writes over its own input, never replaces a
// link, a device or a file the user may not write, never reports success for audio it could not
// read whole, takes a sound file's type from its name, and leaves nothing half written.

#include "HostProgram.h"
#include "SoundFiles.h"

#include <sndfile.h>

#include <acl/libacl.h>
#include <sys/acl.h>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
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

// 3 h 24 min of stereo float at 44.1 kHz: 4,320,000,000 bytes of audio, more than 32-bit sizes hold.
constexpr std::int64_t kBigFrames = 540000000;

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
      {"audio past the 4 GiB an AIFF file holds",
       {"process", "@big.rf64", "@out.aiff"},
       "the audio passes the 4 GiB AIFF files can hold (.rf64, .w64 or .caf files can hold it)",
       [](const ScratchDir& dir) { return WriteSparseWave(dir / "big.rf64", kBigFrames, true); }},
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
  // A writer that cannot go back leaves the data length at its largest value, or at 0: the audio runs
  // to the end of the file.
  for (const std::uint32_t size : {0xFFFFFFFFu, 0u})
  {
    SCOPED_TRACE(size);
    const ScratchDir dir;
    WriteSignal(dir / "in.wav", ESignal::kLoud, 44100, 2, SF_FORMAT_PCM_16, kFrames);
    std::vector<unsigned char> bytes = ReadBytes(dir / "in.wav");
    const std::string text(bytes.begin(), bytes.end());
    const std::size_t data = text.find("data");
    ASSERT_NE(data, std::string::npos);
    for (std::size_t i = 0; i < 4; ++i)
      bytes[data + 4 + i] = static_cast<unsigned char>(size >> (8 * i));
    WriteBytes(dir / "in.wav", bytes);

    const RunResult run = RunHost({"process", dir / "in.wav", dir / "out.wav"});
    ASSERT_EQ(run.mExitCode, 0) << run.mErr;
    Sound out;
    ASSERT_TRUE(ReadSound(dir / "out.wav", out));
    EXPECT_EQ(out.Frames(), kFrames);
  }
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

TEST(HostUserFiles, AnotherUsersFileInAStickyFolderIsRefusedBeforeTheRun)
{
  // In a folder with the sticky bit, a file that another user owns may not be replaced by an ordinary
  // user, whatever its permissions say: said before anything is rendered, and nothing touched.
  if (geteuid() != 0)
    GTEST_SKIP() << "needs a file of another user: the tests run as root to make one";
  const ScratchDir dir;
  chmod(dir.Path().c_str(), 01777);
  WriteSignal(dir / "in.wav", ESignal::kLoud, 44100, 2, SF_FORMAT_PCM_16, kFrames);
  chmod((dir / "in.wav").c_str(), 0644);
  WriteBytes(dir / "theirs.wav", std::vector<unsigned char>(100, 't'));
  chmod((dir / "theirs.wav").c_str(), 0666);
  std::string program;
  const std::vector<std::string> probe = AsOrdinaryUser({"--help"}, program);
  if (probe.empty() || RunProgram(program, probe).mExitCode != 0)
    GTEST_SKIP() << "the host program cannot be run as an ordinary user here";
  const std::map<std::string, std::string> before = Snapshot(dir.Path());

  const RunResult run =
      RunProgram(program, AsOrdinaryUser({"process", dir / "in.wav", dir / "theirs.wav"}, program));
  EXPECT_EQ(run.mExitCode, 1);
  EXPECT_EQ(run.mErr, "quendale-host: cannot write " + dir / "theirs.wav" +
                          ": it belongs to another user, and in " + dir.Path() +
                          " (a folder with the sticky bit) only its owner may replace it\n");
  EXPECT_EQ(Snapshot(dir.Path()), before);
}

TEST(HostUserFiles, ReplacedFileKeepsItsAccessList)
{
  const ScratchDir dir;
  WriteSignal(dir / "in.wav", ESignal::kLoud, 44100, 2, SF_FORMAT_PCM_16, kFrames);
  WriteBytes(dir / "out.wav", std::vector<unsigned char>(100, 'o'));
  chmod((dir / "out.wav").c_str(), 0640);
  acl_t acl = acl_from_text("u::rw-,u:nobody:rw-,g::r--,m::rw-,o::---");
  ASSERT_NE(acl, nullptr);
  const int set = acl_set_file((dir / "out.wav").c_str(), ACL_TYPE_ACCESS, acl);
  acl_free(acl);
  if (set != 0)
    GTEST_SKIP() << "the scratch folder's file system keeps no access lists";
  const auto accessList = [&dir]
  {
    acl_t now = acl_get_file((dir / "out.wav").c_str(), ACL_TYPE_ACCESS);
    char* text = now ? acl_to_text(now, nullptr) : nullptr;
    const std::string result = text ? text : "(none)";
    acl_free(text);
    acl_free(now);
    return result;
  };
  const std::string before = accessList();
  struct stat status = {};
  ASSERT_EQ(stat((dir / "out.wav").c_str(), &status), 0);
  const mode_t mode = status.st_mode;

  const RunResult run = RunHost({"process", dir / "in.wav", dir / "out.wav"});
  ASSERT_EQ(run.mExitCode, 0) << run.mErr;
  EXPECT_EQ(accessList(), before);
  ASSERT_EQ(stat((dir / "out.wav").c_str(), &status), 0);
  EXPECT_EQ(status.st_mode, mode); // the group's permissions show the list's mask, as before
  EXPECT_EQ(status.st_size, 44 + 4 * kFrames);
}

TEST(HostUserFiles, NamesAsLongAsAFolderTakes)
{
  const ScratchDir dir;
  WriteSignal(dir / "in.wav", ESignal::kLoud, 44100, 2, SF_FORMAT_PCM_16, kFrames);
  for (const std::size_t length : {241, 255})
  {
    const std::string name = std::string(length - 4, 'n') + ".wav";
    const RunResult run = RunHost({"process", dir / "in.wav", dir / name});
    EXPECT_EQ(run.mExitCode, 0) << run.mErr;
    EXPECT_EQ(dir.Files(), (std::vector<std::string>{"in.wav", name}));
    unlink((dir / name).c_str());
  }
}

// Removes everything in an open folder (files only).
void EmptyFolder(int folder)
{
  DIR* entries = fdopendir(dup(folder));
  ASSERT_NE(entries, nullptr);
  std::vector<std::string> names;
  while (const dirent* entry = readdir(entries))
    if (std::string(entry->d_name) != "." && std::string(entry->d_name) != "..")
      names.push_back(entry->d_name);
  closedir(entries);
  for (const std::string& name : names)
    EXPECT_EQ(unlinkat(folder, name.c_str(), 0), 0) << name;
}

// A working folder whose path is longer than the system takes whole (PATH_MAX, 4096 bytes): outputs
// named relative to it are written there, new or replaced, as cp writes files there.
TEST(HostUserFiles, WorkingFolderDeeperThanAPathTakes)
{
  const ScratchDir dir;
  WriteSignal(dir / "in.wav", ESignal::kLoud, 44100, 2, SF_FORMAT_PCM_16, kFrames);
  constexpr int kLevels = 20;
  const std::string level(250, 'd');
  int deep = open(dir.Path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  for (int i = 0; i < kLevels; ++i)
  {
    ASSERT_EQ(mkdirat(deep, level.c_str(), 0755), 0);
    const int next = openat(deep, level.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    close(deep);
    deep = next;
    ASSERT_GE(deep, 0);
  }
  // The deep folder by a short path, for this test's own reading and writing.
  const std::string there = "/proc/self/fd/" + std::to_string(deep) + "/";
  ASSERT_EQ(renameat(AT_FDCWD, (dir / "in.wav").c_str(), deep, "in.wav"), 0);
  WriteBytes(there + "state.bin", std::vector<unsigned char>(120, 's'));

  const int working = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_EQ(fchdir(deep), 0);
  const RunResult run = RunHost({"process", "in.wav", "out.wav", "--save-state", "state.bin"});
  EXPECT_EQ(fchdir(working), 0);
  close(working);

  EXPECT_EQ(run.mExitCode, 0) << run.mErr;
  Sound out;
  EXPECT_TRUE(ReadSound(there + "out.wav", out));
  EXPECT_EQ(out.Frames(), kFrames);
  EXPECT_EQ(ReadBytes(there + "state.bin").size(), 120u);
  EXPECT_NE(ReadBytes(there + "state.bin"), std::vector<unsigned char>(120, 's'));

  // The scratch folder's own removal cannot reach so deep: the levels go from the bottom up.
  for (int i = 0; i < kLevels; ++i)
  {
    EmptyFolder(deep);
    const int up = openat(deep, "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    close(deep);
    deep = up;
    EXPECT_EQ(unlinkat(deep, level.c_str(), AT_REMOVEDIR), 0);
  }
  close(deep);
}

TEST(HostUserFiles, StreamedInputIsReadToItsEnd)
{
  // A WAV file through a pipe, its data length left open by the writer (all ones, or 0) or given.
  const ScratchDir dir;
  WriteSignal(dir / "in.wav", ESignal::kLoud, 44100, 2, SF_FORMAT_PCM_16, kFrames);
  RunResult run = RunHost({"process", dir / "in.wav", dir / "file.wav"});
  ASSERT_EQ(run.mExitCode, 0) << run.mErr;
  const std::vector<unsigned char> whole = ReadBytes(dir / "in.wav");
  constexpr std::size_t kDataSizeAt = 40; // in the 44-byte header of a plain PCM file

  struct StreamCase
  {
    const char* mWhat;
    std::uint32_t mDataSize;
    std::size_t mBytes; // of the file that go through the pipe
    const char* mError; // null: processed as the file is
  };
  const StreamCase cases[] = {
      {"open length", 0xFFFFFFFFu, whole.size(), nullptr},
      {"zero length", 0, whole.size(), nullptr},
      {"length given", static_cast<std::uint32_t>(4 * kFrames), whole.size(), nullptr},
      {"cut short", static_cast<std::uint32_t>(4 * kFrames), 44 + 4 * kFrames / 2,
       "is cut short: its header announces 2000 frames, only 1000 are there"},
  };
  for (const StreamCase& c : cases)
  {
    SCOPED_TRACE(c.mWhat);
    std::vector<unsigned char> bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(c.mBytes));
    for (int i = 0; i < 4; ++i)
      bytes[kDataSizeAt + static_cast<std::size_t>(i)] = static_cast<unsigned char>(c.mDataSize >> (8 * i));
    ASSERT_EQ(mkfifo((dir / "stream").c_str(), 0644), 0);
    ProgramRun host(QUENDALE_HOST_PROGRAM, {"process", dir / "stream", dir / "out.wav"});
    ASSERT_TRUE(FeedFifo(dir / "stream", bytes));
    run = host.Wait(60.0);
    if (c.mError)
    {
      EXPECT_EQ(run.mExitCode, 1);
      EXPECT_NE(run.mErr.find(c.mError), std::string::npos) << run.mErr;
      EXPECT_EQ(dir.Files(), (std::vector<std::string>{"file.wav", "in.wav", "stream"}));
    }
    else
    {
      EXPECT_EQ(run.mExitCode, 0) << run.mErr;
      EXPECT_NE(run.mOut.find("frames:   2000\n"), std::string::npos) << run.mOut;
      EXPECT_EQ(ReadBytes(dir / "out.wav"), ReadBytes(dir / "file.wav"));
    }
    unlink((dir / "stream").c_str());
    unlink((dir / "out.wav").c_str());
  }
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

// The host program when a write fails or a signal ends a run: no failure is reported as success, no
// damaged or half-written file takes a target's place, no temporary file is left behind.

#include "HostProgram.h"
#include "SoundFiles.h"
#include "platform/igraphics/XvfbServer.h"

#include <sndfile.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

constexpr int kFrames = 2000;
// An odd frame count of odd-sized frames: the containers that align their chunks end with a pad byte.
constexpr int kOddFrames = 2001;

struct Output
{
  const char* mName;
  int mFormat; // container and subtype of OUT (and the subtype of IN)
  int mChannels;
  int mFrames;
};

// A disk that fills at any of the last bytes of OUT (or anywhere in its last 2 kB, where FLAC writes
// its stream information and WAV its final header) leaves no file in OUT's place: no half-written one
// and no temporary one, and an OUT that was there before stays as it was.
TEST(HostWriteFailure, DiskFullNearTheEndIsAFailureThatTouchesNothing)
{
  const Output outputs[] = {
      {"out.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, kFrames},
      {"out.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 2, kFrames},
      {"out.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 2, kFrames},
      {"odd.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_24, 1, kOddFrames},
      {"odd.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_24, 1, kOddFrames},
      {"odd.caf", SF_FORMAT_CAF | SF_FORMAT_PCM_24, 1, kOddFrames},
      {"odd.rf64", SF_FORMAT_RF64 | SF_FORMAT_PCM_24, 1, kOddFrames},
      {"out.voc", SF_FORMAT_VOC | SF_FORMAT_PCM_16, 1, kFrames},
  };
  for (const Output& output : outputs)
  {
    SCOPED_TRACE(output.mName);
    const ScratchDir dir;
    const std::string in = dir / "in.wav";
    const std::string out = dir / output.mName;
    WriteSignal(in, ESignal::kLoud, 44100, output.mChannels, output.mFormat & SF_FORMAT_SUBMASK,
                output.mFrames);
    const RunResult full = RunHost({"process", in, out});
    ASSERT_EQ(full.mExitCode, 0) << full.mErr;
    struct stat status = {};
    ASSERT_EQ(stat(out.c_str(), &status), 0);
    const long long size = status.st_size;
    ASSERT_EQ(unlink(out.c_str()), 0);

    for (const bool existing : {false, true})
    {
      if (existing)
        WriteBytes(out, std::vector<unsigned char>(100, 'o'));
      for (const long long shortBy : {1, 2, 3, 100, 2000})
      {
        SCOPED_TRACE(std::string(existing ? "over an existing OUT, " : "") + "the disk full " +
                     std::to_string(shortBy) + " bytes before the end");
        const std::map<std::string, std::string> before = Snapshot(dir.Path());
        const RunResult run = RunHostWithFileSizeLimit({"process", in, out}, size - shortBy);
        EXPECT_EQ(run.mExitCode, 1);
        EXPECT_EQ(run.mOut, "");
        const std::vector<std::string> lines = Lines(run.mErr);
        ASSERT_EQ(lines.size(), 1u) << run.mErr;
        EXPECT_EQ(lines[0], "quendale-host: cannot write " + out + ": File too large");
        EXPECT_EQ(Snapshot(dir.Path()), before);
      }
    }
  }
}

// A file-size limit (a shell's `ulimit -f`) ends a run that meets it with one line and nothing
// written: as the signal the limit sends (SIGXFSZ) ends a run, or, with that signal ignored, as the
// write it fails. The short files written before the run to try OUT's type are not files, and do not
// meet it.
TEST(HostWriteFailure, FileSizeLimitEndsARunWithNothingWritten)
{
  const ScratchDir dir;
  WriteSignal(dir / "in.wav", ESignal::kLoud, 44100, 2, SF_FORMAT_PCM_16, 22050);
  WriteBytes(dir / "out.wav", std::vector<unsigned char>(100, 'o'));
  const std::map<std::string, std::string> before = Snapshot(dir.Path());
  // Past OUT's header (and the state file's 120 bytes), and half-way through OUT.
  for (const long long limit : {200LL, 44100LL})
    for (const bool sendsSignal : {true, false})
    {
      SCOPED_TRACE(std::to_string(limit) +
                   (sendsSignal ? " bytes, SIGXFSZ sent" : " bytes, SIGXFSZ ignored"));
      const RunResult run = RunHostWithFileSizeLimit(
          {"process", dir / "in.wav", dir / "out.wav", "--save-state", dir / "state.bin"}, limit,
          sendsSignal);
      EXPECT_EQ(run.mSignal, 0);
      EXPECT_EQ(run.mExitCode, sendsSignal ? 128 + SIGXFSZ : 1);
      EXPECT_EQ(run.mOut, "");
      EXPECT_EQ(run.mErr, sendsSignal
                              ? "quendale-host: interrupted (SIGXFSZ)\n"
                              : "quendale-host: cannot write " + dir / "out.wav" + ": File too large\n");
      EXPECT_EQ(Snapshot(dir.Path()), before);
    }
}

// `run --output` that meets a file-size limit stops playing there, whether the limit's signal is
// ignored or not: what was played cannot be kept whole, so it is a failure with nothing written.
TEST(HostWriteFailure, FileSizeLimitEndsPlayingWithNothingWritten)
{
  igtest::XvfbServer server;
  if (!server.Start())
    GTEST_SKIP() << server.Error();
  const ScratchDir dir;
  WriteSignal(dir / "in.wav", ESignal::kLoud, 44100, 2, SF_FORMAT_PCM_16, 44100);
  WriteBytes(dir / "out.wav", std::vector<unsigned char>(100, 'o'));
  const std::map<std::string, std::string> before = Snapshot(dir.Path());
  for (const bool sendsSignal : {true, false})
  {
    SCOPED_TRACE(sendsSignal ? "SIGXFSZ sent" : "SIGXFSZ ignored");
    // A tenth of a second of the output.
    ProgramRun run(QUENDALE_HOST_PROGRAM, {"run", dir / "in.wav", "--output", dir / "out.wav"}, 20000, {}, -1,
                   -1, -1, sendsSignal);
    const RunResult result = run.Wait(60.0);
    EXPECT_EQ(result.mSignal, 0);
    EXPECT_EQ(result.mExitCode, 1);
    EXPECT_EQ(result.mOut, "");
    EXPECT_EQ(WithoutFontNotice(result.mErr),
              "quendale-host: cannot write " + dir / "out.wav" + ": File too large\n");
    EXPECT_EQ(Snapshot(dir.Path()), before);
  }
}

// Every signal that would end the program ends a run as Ctrl-C does: its temporary files removed,
// one line, and the exit status a shell gives a run the signal ended.
TEST(HostWriteFailure, SignalsEndARunWithNothingLeftBehind)
{
  const int signals[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGALRM, SIGUSR1, SIGUSR2, SIGQUIT, SIGXFSZ};
  for (const int signal : signals)
  {
    SCOPED_TRACE(sigabbrev_np(signal));
    const ScratchDir dir;
    WriteSignal(dir / "in.wav", ESignal::kLoud, 44100, 1, SF_FORMAT_PCM_16, 44100 * 30);
    WriteBytes(dir / "out.wav", std::vector<unsigned char>(100, 'o'));
    const std::map<std::string, std::string> before = Snapshot(dir.Path());
    // Tiny blocks make the run long enough to be ended while it writes.
    ProgramRun run(QUENDALE_HOST_PROGRAM, {"process", dir / "in.wav", dir / "out.wav", "--block", "1",
                                           "--save-state", dir / "state.bin"});
    ASSERT_TRUE(WaitForTemporaryFile(dir, run));
    run.Signal(signal);
    const RunResult result = run.Wait();
    EXPECT_EQ(result.mSignal, 0);
    EXPECT_EQ(result.mExitCode, 128 + signal);
    EXPECT_EQ(result.mErr, std::string("quendale-host: interrupted (SIG") + sigabbrev_np(signal) + ")\n");
    EXPECT_EQ(Snapshot(dir.Path()), before);
  }
}

// The outputs of a run replace their targets together: when the second can no longer be put in
// place (a folder appeared at its path while the run wrote), the first is not put in place either.
TEST(HostWriteFailure, OutputsArePutInPlaceTogetherOrNotAtAll)
{
  const ScratchDir dir;
  WriteSignal(dir / "in.wav", ESignal::kLoud, 44100, 1, SF_FORMAT_PCM_16, 44100 * 30);
  WriteBytes(dir / "out.wav", std::vector<unsigned char>(100, 'o'));
  const std::map<std::string, std::string> before = Snapshot(dir.Path());
  // Tiny blocks make the run long enough for the folder to appear while it writes.
  ProgramRun run(QUENDALE_HOST_PROGRAM, {"process", dir / "in.wav", dir / "out.wav", "--block", "1",
                                         "--save-state", dir / "state.bin"});
  ASSERT_TRUE(WaitForTemporaryFile(dir, run));
  ASSERT_EQ(mkdir((dir / "state.bin").c_str(), 0755), 0);

  const RunResult result = run.Wait();
  EXPECT_EQ(result.mExitCode, 1);
  EXPECT_EQ(result.mErr,
            "quendale-host: cannot write " + dir / "state.bin" + ": " + std::strerror(EISDIR) + "\n");
  std::map<std::string, std::string> after = Snapshot(dir.Path());
  EXPECT_EQ(after.erase("state.bin"), 1u);
  EXPECT_EQ(after, before);
}

// A pipe filled to the brim, whose reader takes nothing.
struct FullPipe
{
  FullPipe()
  {
    int ends[2] = {-1, -1};
    EXPECT_EQ(pipe2(ends, O_CLOEXEC | O_NONBLOCK), 0);
    mRead = ends[0];
    mWrite = ends[1];
    const std::vector<char> filler(4096, 'f');
    while (write(mWrite, filler.data(), filler.size()) > 0)
    {
    }
    EXPECT_EQ(fcntl(mWrite, F_SETFL, 0), 0);
  }
  ~FullPipe()
  {
    close(mRead);
    close(mWrite);
  }
  FullPipe(const FullPipe&) = delete;
  FullPipe& operator=(const FullPipe&) = delete;
  // Everything the pipe holds was the filler: nothing more, not even a part of a line, got in.
  bool HoldsOnlyFiller() const
  {
    fcntl(mRead, F_SETFL, O_NONBLOCK);
    char bytes[4096];
    ssize_t got = 0;
    while ((got = read(mRead, bytes, sizeof(bytes))) > 0)
      if (std::string(bytes, static_cast<std::size_t>(got)).find_first_not_of('f') != std::string::npos)
        return false;
    return true;
  }

  int mRead = -1;
  int mWrite = -1;
};

// A run with an OUT and a state file to write, both of which exist already.
struct TwoTargets
{
  TwoTargets()
  {
    WriteSignal(dir / "in.wav", ESignal::kLoud, 44100, 1, SF_FORMAT_PCM_16, kFrames);
    WriteBytes(dir / "out.wav", std::vector<unsigned char>(100, 'o'));
    WriteBytes(dir / "state.bin", std::vector<unsigned char>(120, 's'));
  }
  std::vector<std::string> Arguments() const
  {
    return {"process", dir / "in.wav", dir / "out.wav", "--save-state", dir / "state.bin"};
  }
  // Both targets hold what the run wrote.
  void ExpectReplaced() const
  {
    Sound out;
    ASSERT_TRUE(ReadSound(dir / "out.wav", out));
    EXPECT_EQ(out.Frames(), kFrames);
    const std::vector<unsigned char> state = ReadBytes(dir / "state.bin");
    EXPECT_EQ(state.size(), 120u);
    EXPECT_NE(state, std::vector<unsigned char>(120, 's'));
    EXPECT_EQ(dir.Files(), (std::vector<std::string>{"in.wav", "out.wav", "state.bin"}));
  }

  ScratchDir dir;
};

// The summary is written before any output is put in place: when the standard output cannot take
// it, the run fails and every target stays as it was.
TEST(HostWriteFailure, SummaryThatCannotBeWrittenLeavesEveryTargetAsItWas)
{
  struct Case
  {
    const char* mWhat;
    int mExitCode;
    const char* mError;
  };
  const Case cases[] = {
      {"a full disk", 1, "cannot write to the standard output: No space left on device"},
      {"a pipe its reader closed", 128 + SIGPIPE, "interrupted (SIGPIPE)"},
      {"a log past the file-size limit", 1, "cannot write to the standard output: File too large"},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.mWhat);
    const TwoTargets run;
    const ScratchDir logDir;
    const std::map<std::string, std::string> before = Snapshot(run.dir.Path());
    int output = -1;
    long long fileSizeLimit = -1;
    if (c.mExitCode == 128 + SIGPIPE)
    {
      int ends[2];
      ASSERT_EQ(pipe2(ends, O_CLOEXEC), 0);
      close(ends[0]);
      output = ends[1];
    }
    else if (std::strstr(c.mError, "File too large"))
    {
      // Appended to a log already past the limit; the outputs themselves stay under it.
      WriteBytes(logDir / "run.log", std::vector<unsigned char>(6000, 'l'));
      output = open((logDir / "run.log").c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
      fileSizeLimit = 5000;
    }
    else
      output = open("/dev/full", O_WRONLY | O_CLOEXEC);
    ASSERT_GE(output, 0);
    ProgramRun program(QUENDALE_HOST_PROGRAM, run.Arguments(), fileSizeLimit, {}, output);
    close(output);
    const RunResult result = program.Wait();
    EXPECT_EQ(result.mExitCode, c.mExitCode);
    EXPECT_EQ(result.mErr, std::string("quendale-host: ") + c.mError + "\n");
    EXPECT_EQ(Snapshot(run.dir.Path()), before);
  }
}

// A standard output that nobody reads holds a finished run before its outputs are put in place, but
// only until a signal ends it there.
TEST(HostWriteFailure, SignalEndsTheWaitForAReaderOfTheSummary)
{
  for (const int signal : {SIGINT, SIGTERM})
  {
    SCOPED_TRACE(sigabbrev_np(signal));
    const TwoTargets run;
    const std::map<std::string, std::string> before = Snapshot(run.dir.Path());
    const FullPipe output;
    ProgramRun program(QUENDALE_HOST_PROGRAM, run.Arguments(), -1, {}, output.mWrite);
    ASSERT_TRUE(WaitUntilWaiting(program));
    program.Signal(signal);
    const RunResult result = program.Wait(60.0);
    EXPECT_EQ(result.mExitCode, 128 + signal);
    EXPECT_EQ(result.mErr, std::string("quendale-host: interrupted (SIG") + sigabbrev_np(signal) + ")\n");
    EXPECT_EQ(Snapshot(run.dir.Path()), before);
  }
}

// The outputs are put in place all or none. Wherever a rename fails (a busy mount point, a failing
// disk) or the folder cannot be flushed to the disk, with targets there or not, and on a file system
// that cannot swap two names in one step too, a run either fails with every target as it was or
// succeeds with every target replaced; no temporary or kept file remains.
TEST(HostWriteFailure, OutputsArePutInPlaceAllOrNone)
{
  int cases = 0;
  for (const bool noExchange : {false, true})
    for (const bool existing : {true, false})
      for (const char* call : {"renameat", "rename", "fsync"})
        for (int nth = 1;; ++nth)
        {
          SCOPED_TRACE(std::string(call) + " #" + std::to_string(nth) + " fails" +
                       (existing ? "" : ", no targets there") + (noExchange ? ", no exchange" : ""));
          TwoTargets run;
          if (!existing)
          {
            unlink((run.dir / "out.wav").c_str());
            unlink((run.dir / "state.bin").c_str());
          }
          const std::map<std::string, std::string> before = Snapshot(run.dir.Path());
          // Only the folder's own flushes count: the files' flushes come before anything is renamed.
          FailingCall failing{call, nth, EIO, std::string(call) == "fsync" ? run.dir.Path() : "", noExchange};
          bool made = false;
          const RunResult result = RunHostWithFailingCall(run.Arguments(), failing, made);
          if (!made)
          {
            EXPECT_EQ(result.mExitCode, 0) << result.mErr;
            break;
          }
          ++cases;
          if (result.mExitCode == 0)
            run.ExpectReplaced();
          else
          {
            EXPECT_EQ(result.mExitCode, 1);
            EXPECT_EQ(Lines(result.mErr).size(), 1u) << result.mErr;
            EXPECT_NE(result.mErr.find(std::strerror(EIO)), std::string::npos) << result.mErr;
            EXPECT_EQ(Snapshot(run.dir.Path()), before);
          }
        }
  EXPECT_GE(cases, 8);
}

// A stderr that nobody reads (a full pipe) does not hold a run a signal ends, wherever the signal
// finds it: the temporary files are removed, the exit status is the signal's, and the line that
// stderr cannot take is dropped whole.
TEST(HostWriteFailure, SignalEndsARunWhoseStderrNobodyReads)
{
  enum class EWhere
  {
    kRender,
    kInput,
    kSummary
  };
  const std::pair<const char*, EWhere> cases[] = {
      {"during the render", EWhere::kRender},
      {"while IN is a FIFO with no writer", EWhere::kInput},
      {"while the summary waits for a reader (stdout the same pipe)", EWhere::kSummary},
  };
  for (const auto& [what, where] : cases)
  {
    SCOPED_TRACE(what);
    TwoTargets run;
    std::vector<std::string> arguments = run.Arguments();
    if (where == EWhere::kRender)
    {
      // Tiny blocks make the run long enough to be ended while it writes.
      WriteSignal(run.dir / "in.wav", ESignal::kLoud, 44100, 1, SF_FORMAT_PCM_16, 44100 * 30);
      arguments.insert(arguments.end(), {"--block", "1"});
    }
    else if (where == EWhere::kInput)
    {
      ASSERT_EQ(mkfifo((run.dir / "in.fifo").c_str(), 0644), 0);
      arguments[1] = run.dir / "in.fifo";
    }
    const std::map<std::string, std::string> before = Snapshot(run.dir.Path());
    const FullPipe stderrPipe;
    ProgramRun program(QUENDALE_HOST_PROGRAM, arguments, -1, {},
                       where == EWhere::kSummary ? stderrPipe.mWrite : -1, -1, stderrPipe.mWrite);
    ASSERT_TRUE(where == EWhere::kRender ? WaitForTemporaryFile(run.dir, program)
                                         : WaitUntilWaiting(program));
    program.Signal(SIGTERM);
    const RunResult result = program.Wait(60.0);
    EXPECT_EQ(result.mSignal, 0);
    EXPECT_EQ(result.mExitCode, 128 + SIGTERM);
    EXPECT_TRUE(stderrPipe.HoldsOnlyFiller());
    EXPECT_EQ(Snapshot(run.dir.Path()), before);
  }
}

// A temporary file that cannot be removed (a failing disk) is named on stderr, never left unsaid:
// after a run that succeeded (the file kept for the replaced contents) on a line of its own before
// dsp_cpu=, after one that failed (the unfinished file) beside the error. It is the only file left.
TEST(HostWriteFailure, TemporaryFileThatCannotBeRemovedIsNamed)
{
  struct Case
  {
    const char* mWhat;
    int mNth;
    const char* mError;               // the run's error, "" for a run that succeeds
    std::vector<unsigned char> mLeft; // what the file left holds; empty: not compared
  };
  const Case cases[] = {
      {"the replaced OUT", 1, "", std::vector<unsigned char>(100, 'o')},
      {"the replaced state file", 2, "", std::vector<unsigned char>(120, 's')},
      {"an unfinished output", 1, "cannot write to the standard output: No space left on device", {}},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.mWhat);
    TwoTargets run;
    const std::map<std::string, std::string> before = Snapshot(run.dir.Path());
    const bool fails = *c.mError != '\0';
    const int output = fails ? open("/dev/full", O_WRONLY | O_CLOEXEC) : -1;
    bool made = false;
    const RunResult result =
        RunHostWithFailingCall(run.Arguments(), {"unlink", c.mNth, EIO, "", false}, made, output);
    if (output >= 0)
      close(output);
    ASSERT_TRUE(made);

    const std::vector<std::string> lines = Lines(result.mErr);
    ASSERT_EQ(lines.size(), fails ? 1u : 2u) << result.mErr;
    // "quendale-host: [ERROR; ]DIR/.partial-XXXXXXXX is left behind (...)", the file there.
    const std::string start = "quendale-host: " + std::string(fails ? std::string(c.mError) + "; " : "");
    const std::string end =
        " is left behind (cannot remove it: " + std::string(std::strerror(EIO)) + "); it is safe to delete";
    const std::string temporaryStart = run.dir / ".partial-";
    const std::size_t pathLength = temporaryStart.size() + 8;
    ASSERT_EQ(lines[0].size(), start.size() + pathLength + end.size()) << lines[0];
    const std::string left = lines[0].substr(start.size(), pathLength);
    EXPECT_EQ(lines[0].substr(0, start.size()), start);
    EXPECT_EQ(left.substr(0, temporaryStart.size()), temporaryStart);
    EXPECT_EQ(lines[0].substr(start.size() + pathLength), end);
    if (!c.mLeft.empty())
    {
      EXPECT_EQ(ReadBytes(left), c.mLeft);
    }
    ASSERT_EQ(unlink(left.c_str()), 0);
    if (fails)
    {
      EXPECT_EQ(result.mExitCode, 1);
      EXPECT_EQ(Snapshot(run.dir.Path()), before);
    }
    else
    {
      EXPECT_EQ(result.mExitCode, 0);
      EXPECT_EQ(lines[1].rfind("dsp_cpu=", 0), 0u) << lines[1];
      run.ExpectReplaced();
    }
  }
}

// Root replacing another user's files leaves them theirs; when a file cannot be given its owner, the
// run fails before anything is put in place, as when its permissions cannot be copied.
TEST(HostWriteFailure, OwnerThatCannotBeKeptFailsTheRun)
{
  if (geteuid() != 0)
    GTEST_SKIP() << "needs files of another user: the tests run as root to make them";
  // The state file is made first, then OUT.
  const std::pair<int, const char*> cases[] = {{1, "state.bin"}, {2, "out.wav"}};
  for (const auto& [nth, name] : cases)
  {
    SCOPED_TRACE(name);
    TwoTargets run;
    for (const char* target : {"out.wav", "state.bin"})
      ASSERT_EQ(chown((run.dir / target).c_str(), 65534, 65534), 0);
    const std::map<std::string, std::string> before = Snapshot(run.dir.Path());
    bool made = false;
    const RunResult result = RunHostWithFailingCall(run.Arguments(), {"fchown", nth, EIO, "", false}, made);
    ASSERT_TRUE(made);
    EXPECT_EQ(result.mExitCode, 1);
    EXPECT_EQ(result.mErr, "quendale-host: cannot write " + run.dir / name +
                               ": cannot keep its owner: " + std::strerror(EIO) + "\n");
    EXPECT_EQ(Snapshot(run.dir.Path()), before);
  }

  TwoTargets run;
  for (const char* target : {"out.wav", "state.bin"})
    ASSERT_EQ(chown((run.dir / target).c_str(), 65534, 65534), 0);
  const RunResult result = RunHost(run.Arguments());
  ASSERT_EQ(result.mExitCode, 0) << result.mErr;
  run.ExpectReplaced();
  for (const char* target : {"out.wav", "state.bin"})
  {
    struct stat status = {};
    ASSERT_EQ(stat((run.dir / target).c_str(), &status), 0);
    EXPECT_EQ(status.st_uid, 65534u) << target;
    EXPECT_EQ(status.st_gid, 65534u) << target;
  }
}

} // namespace

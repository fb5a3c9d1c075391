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
                   -1, sendsSignal);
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
    // A pipe filled to the brim, whose reader takes nothing.
    int ends[2];
    ASSERT_EQ(pipe2(ends, O_CLOEXEC | O_NONBLOCK), 0);
    const std::vector<char> filler(4096, 'f');
    while (write(ends[1], filler.data(), filler.size()) > 0)
    {
    }
    ASSERT_EQ(fcntl(ends[1], F_SETFL, 0), 0);
    ProgramRun program(QUENDALE_HOST_PROGRAM, run.Arguments(), -1, {}, ends[1]);
    ASSERT_TRUE(WaitUntilWaiting(program));
    program.Signal(signal);
    const RunResult result = program.Wait(60.0);
    close(ends[0]);
    close(ends[1]);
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

} // namespace

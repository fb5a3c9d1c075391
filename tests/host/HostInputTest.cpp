// The host program's inputs: a read that fails anywhere is a failure that touches nothing, never
// different audio; every wait for input (a FIFO with no writer, a stalled pipe) ends at a signal; and
// a stream reads as the file it carries, to its end when its writer left the length open.

#include "HostProgram.h"
#include "SoundFiles.h"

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

// Makes the nth call of the kind on the file fail, for n from 1 until a run no longer comes to it.
// Each such run fails with the one line given and leaves the folder as it was; the run that comes to
// no failure succeeds (its OUT is removed). Answers the failures made.
int FailEachCall(const ScratchDir& dir, const std::vector<std::string>& arguments, const std::string& call,
                 const std::string& file, const std::string& line, const std::string& out)
{
  const std::map<std::string, std::string> before = Snapshot(dir.Path());
  int made = 0;
  for (int nth = 1; nth <= 1000; ++nth)
  {
    SCOPED_TRACE(call + " number " + std::to_string(nth));
    bool reached = false;
    const RunResult run = RunHostWithFailingCall(arguments, {call, nth, EIO, "/" + file}, reached);
    if (!reached)
    {
      EXPECT_EQ(run.mExitCode, 0) << run.mErr;
      unlink(out.c_str());
      break;
    }
    ++made;
    EXPECT_EQ(run.mExitCode, 1);
    EXPECT_EQ(run.mOut, "");
    EXPECT_EQ(run.mErr, "quendale-host: " + line + "\n");
    EXPECT_EQ(Snapshot(dir.Path()), before);
  }
  return made;
}

TEST(HostInput, EveryFailedReadOfTheInputIsAFailureThatTouchesNothing)
{
  struct Input
  {
    const char* mName;
    int mFormat;
  };
  const Input inputs[] = {{"in.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16},
                          {"in.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16},
                          {"in.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_24}};
  for (const Input& input : inputs)
  {
    SCOPED_TRACE(input.mName);
    const ScratchDir dir;
    const std::string in = dir / input.mName;
    WriteSignal(in, ESignal::kLoud, 44100, 2, input.mFormat & SF_FORMAT_SUBMASK, kFrames,
                input.mFormat & SF_FORMAT_TYPEMASK);
    const std::string line = "cannot read " + in + ": " + std::strerror(EIO);
    for (const char* call : {"open", "read", "pread", "lseek"})
      EXPECT_GT(FailEachCall(dir, {"process", in, dir / "out.wav"}, call, input.mName, line, dir / "out.wav"),
                0)
          << call;
  }
}

TEST(HostInput, EveryFailedReadOfTheStateFileIsAFailureThatTouchesNothing)
{
  const ScratchDir dir;
  WriteSignal(dir / "in.wav", ESignal::kLoud, 44100, 2, SF_FORMAT_PCM_16, kFrames);
  ASSERT_EQ(
      RunHost({"process", dir / "in.wav", dir / "out.wav", "--save-state", dir / "state.bin"}).mExitCode, 0);
  unlink((dir / "out.wav").c_str());
  const std::string line = "cannot read state file " + dir / "state.bin" + ": " + std::strerror(EIO);
  for (const char* call : {"open", "read", "lseek"})
    EXPECT_GT(FailEachCall(dir,
                           {"process", dir / "in.wav", dir / "out.wav", "--load-state", dir / "state.bin"},
                           call, "state.bin", line, dir / "out.wav"),
              0)
        << call;
}

// A WAV header whose data length is left open (all ones), followed by the first frames of audio.
std::vector<unsigned char> OpenWaveStream(const std::string& wave, std::size_t audioBytes)
{
  std::vector<unsigned char> bytes = ReadBytes(wave);
  constexpr std::size_t kDataSizeAt = 40; // in the 44-byte header of a plain PCM file
  for (std::size_t i = 0; i < 4; ++i)
    bytes[kDataSizeAt + i] = 0xFF;
  bytes.resize(44 + audioBytes);
  return bytes;
}

// A signal ends a run wherever it waits for input, as at any other point: no temporary file left, one
// line, and the exit status a shell gives a run the signal ended.
TEST(HostInput, SignalsEndEveryWaitForInput)
{
  struct Wait
  {
    const char* mWhat;
    std::vector<std::string> mArguments; // "@x": the file x in the scratch directory
    std::size_t mAudioBytes;             // a stalled pipe (the standard input): the audio written
    bool mStalled = false;
  };
  const Wait waits[] = {
      {"IN a FIFO with no writer", {"process", "@fifo", "@out.wav"}, 0},
      {"state file a FIFO with no writer", {"process", "@in.wav", "@out.wav", "--load-state", "@fifo"}, 0},
      {"played file a FIFO with no writer", {"run", "@fifo"}, 0},
      {"pipe stalled after the header", {"process", "/dev/stdin", "@out.wav"}, 0, true},
      // The output is being written when the pipe stalls.
      {"pipe stalled in the audio", {"process", "/dev/stdin", "@out.wav", "--block", "64"}, 4 * 1000, true},
  };
  for (const Wait& wait : waits)
    for (const int signal : {SIGINT, SIGTERM, SIGHUP})
    {
      SCOPED_TRACE(std::string(wait.mWhat) + ", SIG" + sigabbrev_np(signal));
      const ScratchDir dir;
      WriteSignal(dir / "in.wav", ESignal::kLoud, 44100, 2, SF_FORMAT_PCM_16, kFrames);
      WriteBytes(dir / "out.wav", std::vector<unsigned char>(100, 'o'));
      ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0644), 0);
      const std::map<std::string, std::string> before = Snapshot(dir.Path());
      int pipe[2] = {-1, -1};
      if (wait.mStalled)
      {
        // The writer keeps its end open without writing more.
        ASSERT_EQ(pipe2(pipe, O_CLOEXEC), 0);
        const std::vector<unsigned char> bytes = OpenWaveStream(dir / "in.wav", wait.mAudioBytes);
        ASSERT_EQ(write(pipe[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
      }
      ProgramRun run(QUENDALE_HOST_PROGRAM, InDir(dir, wait.mArguments), -1, {}, -1, pipe[0]);
      if (wait.mAudioBytes > 0)
      {
        ASSERT_TRUE(WaitForTemporaryFile(dir, run));
      }
      ASSERT_TRUE(WaitUntilWaiting(run));
      run.Signal(signal);
      const RunResult result = run.Wait(60.0);
      for (const int end : pipe)
        if (end >= 0)
          close(end);
      EXPECT_EQ(result.mSignal, 0);
      EXPECT_EQ(result.mExitCode, 128 + signal);
      EXPECT_EQ(result.mErr, std::string("quendale-host: interrupted (SIG") + sigabbrev_np(signal) + ")\n");
      EXPECT_EQ(Snapshot(dir.Path()), before);
    }
}

// The samples of a sound file, or no samples when it cannot be read.
Sound SamplesOf(const std::string& path)
{
  Sound sound;
  EXPECT_TRUE(ReadSound(path, sound)) << path;
  return sound;
}

// Processes the file as it is and as a stream through a FIFO; both runs must succeed.
void ProcessFileAndStream(const ScratchDir& dir, const std::string& in,
                          const std::vector<unsigned char>& stream, const std::vector<std::string>& options)
{
  std::vector<std::string> arguments = {"process", in, dir / "file.wav"};
  arguments.insert(arguments.end(), options.begin(), options.end());
  const RunResult file = RunHost(arguments);
  EXPECT_EQ(file.mExitCode, 0) << file.mErr;

  unlink((dir / "stream").c_str());
  ASSERT_EQ(mkfifo((dir / "stream").c_str(), 0644), 0);
  arguments[1] = dir / "stream";
  arguments[2] = dir / "stream.wav";
  ProgramRun host(QUENDALE_HOST_PROGRAM, arguments);
  ASSERT_TRUE(FeedFifo(dir / "stream", stream));
  const RunResult streamed = host.Wait(60.0);
  EXPECT_EQ(streamed.mExitCode, 0) << streamed.mErr;
}

// A stream is read as the file it carries, whatever the type (libsndfile takes the program's own I/O
// for a file it may seek in: the stream must give it what it reads ahead and comes back to).
TEST(HostInput, StreamOfEachTypeReadsAsItsFile)
{
  struct Type
  {
    const char* mName;
    int mFormat;
  };
  const Type types[] = {
      {"in.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16},
      {"in.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_24},
      {"in.au", SF_FORMAT_AU | SF_FORMAT_FLOAT},
      {"in.w64", SF_FORMAT_W64 | SF_FORMAT_PCM_16},
      {"in.rf64", SF_FORMAT_RF64 | SF_FORMAT_PCM_16},
      {"in.caf", SF_FORMAT_CAF | SF_FORMAT_PCM_16},
      {"in.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16},
      {"in.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS},
      {"in.mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III},
  };
  for (const Type& type : types)
  {
    SCOPED_TRACE(type.mName);
    const ScratchDir dir;
    WriteSignal(dir / type.mName, ESignal::kLoud, 44100, 2, type.mFormat & SF_FORMAT_SUBMASK, kFrames,
                type.mFormat & SF_FORMAT_TYPEMASK);
    const bool lossy = (type.mFormat & SF_FORMAT_TYPEMASK) == SF_FORMAT_OGG ||
                       (type.mFormat & SF_FORMAT_TYPEMASK) == SF_FORMAT_MPEG;
    ProcessFileAndStream(dir, dir / type.mName, ReadBytes(dir / type.mName),
                         lossy ? std::vector<std::string>{"--format", "float"} : std::vector<std::string>{});
    const Sound file = SamplesOf(dir / "file.wav");
    const Sound stream = SamplesOf(dir / "stream.wav");
    EXPECT_GE(file.Frames(), kFrames);
    EXPECT_EQ(stream.mInts, file.mInts);
    EXPECT_EQ(stream.mFloats, file.mFloats);
  }
}

void PutLittle(std::vector<unsigned char>& bytes, std::size_t at, std::uint64_t value, int count)
{
  for (int i = 0; i < count; ++i)
    bytes[at + static_cast<std::size_t>(i)] = static_cast<unsigned char>(value >> (8 * i));
}

// An RF64 file or stream whose writer left its length open reads to its end, as the same audio in a
// plain WAV file: its data chunk says all ones, and its ds64 chunk 0 (as a streaming writer leaves
// it), all ones, or is not there.
TEST(HostInput, OpenLengthRF64IsReadToItsEnd)
{
  const ScratchDir dir;
  WriteSignal(dir / "in.wav", ESignal::kLoud, 44100, 2, SF_FORMAT_PCM_16, kFrames);
  const std::vector<unsigned char> wave = ReadBytes(dir / "in.wav");
  ASSERT_EQ(RunHost({"process", dir / "in.wav", dir / "plain.wav"}).mExitCode, 0);
  const std::vector<unsigned char> plain = ReadBytes(dir / "plain.wav");

  for (const int ds64 : {0, 1, -1}) // the ds64 sizes: 0, all ones, or no ds64 chunk
  {
    SCOPED_TRACE(ds64 == 0 ? "ds64 of 0" : ds64 > 0 ? "ds64 of all ones" : "no ds64");
    // RF64, the ds64 chunk (RIFF size, data size, frames, table length), then the fmt chunk and the
    // audio of the plain file, its data size all ones.
    std::vector<unsigned char> rf64 = {'R', 'F', '6', '4', 0xFF, 0xFF, 0xFF, 0xFF, 'W', 'A', 'V', 'E'};
    if (ds64 >= 0)
    {
      const std::vector<unsigned char> chunk = {'d', 's', '6', '4', 28, 0, 0, 0};
      rf64.insert(rf64.end(), chunk.begin(), chunk.end());
      rf64.resize(rf64.size() + 28, ds64 > 0 ? 0xFF : 0);
      PutLittle(rf64, rf64.size() - 4, 0, 4);
    }
    rf64.insert(rf64.end(), wave.begin() + 12, wave.end());
    PutLittle(rf64, rf64.size() - 4 * kFrames - 4, 0xFFFFFFFFu, 4);
    WriteBytes(dir / "open.wav", rf64);

    ProcessFileAndStream(dir, dir / "open.wav", rf64, {});
    EXPECT_EQ(ReadBytes(dir / "file.wav"), plain);
    EXPECT_EQ(ReadBytes(dir / "stream.wav"), plain);
  }
}

} // namespace

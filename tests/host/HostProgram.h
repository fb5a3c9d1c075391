#pragma once

#include <map>
#include <string>
#include <vector>

// What one run of a program left behind.
struct RunResult
{
  int mExitCode = -1; // -1 when the program did not exit normally
  int mSignal = 0;    // the signal that ended it, else 0
  std::string mOut;   // stdout
  std::string mErr;   // stderr
};

// Runs a program with arguments (no shell) and collects its exit status and output.
RunResult RunProgram(const std::string& program, const std::vector<std::string>& arguments);

// The built quendale-host with arguments.
RunResult RunHost(const std::vector<std::string>& arguments);
// The same, on a disk that fills fileSizeLimit bytes into any file (SIGXFSZ ignored), or under a
// file-size limit as a shell's `ulimit -f` sets it (sendsSignal: SIGXFSZ at its default action).
RunResult RunHostWithFileSizeLimit(const std::vector<std::string>& arguments, long long fileSizeLimit,
                                   bool sendsSignal = false);

// One system call of the host program made to fail (see FailingCalls.c): the nth call of the kind
// (counting only calls on a file whose path ends with path, when it is given) fails with error.
struct FailingCall
{
  std::string mCall; // read, pread, lseek, write, fsync, open, rename, renameat, unlink, fchown
  int mNth = 1;
  int mError = 5; // EIO
  std::string mPath;
  bool mNoExchange = false; // the file system cannot swap two names (RENAME_EXCHANGE)
};

// The built quendale-host with one of its calls failing; made tells whether the program came to that
// call (a run that never makes it passes for one without the failure). A standard output given as a
// descriptor replaces the collected one.
RunResult RunHostWithFailingCall(const std::vector<std::string>& arguments, const FailingCall& call,
                                 bool& made, int standardOutput = -1);

// A fresh directory for one test's files, removed with everything in it on destruction.
class ScratchDir
{
public:
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  // The path of a file in the directory.
  std::string operator/(const std::string& name) const { return mPath + "/" + name; }
  const std::string& Path() const { return mPath; }
  // Names of the files in the directory, sorted.
  std::vector<std::string> Files() const;

private:
  std::string mPath;
};

// A program running beside the test, its output collected in files until it ends. It starts with
// every signal at its default action, as from a shell, whatever the test process ignores; with a
// file-size limit (bytes) its writes beyond that size fail, as on a disk that fills there (SIGXFSZ
// ignored, so the write reports the failure; with limitSendsSignal at its default action, so that
// the write sends it too). Entries of environment (NAME=VALUE) are added to the
// program's environment. A standard output or error given as a descriptor replaces the collected
// one; its standard input is the descriptor input (-1: this process's). A program still running when
// the object goes is killed.
class ProgramRun
{
public:
  ProgramRun(const std::string& program, const std::vector<std::string>& arguments,
             long long fileSizeLimit = -1, const std::vector<std::string>& environment = {},
             int standardOutput = -1, int input = -1, int standardError = -1,
             bool limitSendsSignal = false);
  ~ProgramRun();
  ProgramRun(const ProgramRun&) = delete;
  ProgramRun& operator=(const ProgramRun&) = delete;

  // Still running (false also when it could not be started).
  bool Running();
  // Waits for the end, at most timeoutSeconds (then the program is killed, and the result says so
  // by its signal); negative: no limit.
  RunResult Wait(double timeoutSeconds = -1.0);
  // Sends the program a signal.
  void Signal(int signal);
  int Pid() const { return mPid; }

private:
  void Collect(int status);

  ScratchDir mCapture; // its stdout and stderr
  int mPid = -1;
  bool mEnded = false;
  RunResult mResult;
};

// Waits (a few seconds at most) until a file the program is writing appears in the folder under
// its temporary name; false when the program ended or none appeared.
bool WaitForTemporaryFile(const ScratchDir& dir, ProgramRun& run);

// Waits (a few seconds at most) until the program is blocked waiting for a descriptor to be ready
// (in ppoll, as the host program waits for input); false when it ended or never waited.
bool WaitUntilWaiting(ProgramRun& run);

// Writes the bytes into a FIFO once a reader has opened it (within a few seconds). A reader that
// goes away early ends the writing; false when none came.
bool FeedFifo(const std::string& path, const std::vector<unsigned char>& bytes);

// Arguments with "@x" standing for the file x in the directory.
std::vector<std::string> InDir(const ScratchDir& dir, const std::vector<std::string>& arguments);

// The lines of a text, without their line ends.
std::vector<std::string> Lines(const std::string& text);

// A program's stderr without the one line the editor writes when it opens in a build made without its
// font (the set-up could not fetch it). In a build with the font the text is returned as it is: there
// the line would mean the font failed to load.
std::string WithoutFontNotice(const std::string& err);

// Writes and reads raw bytes.
void WriteBytes(const std::string& path, const std::vector<unsigned char>& bytes);
std::vector<unsigned char> ReadBytes(const std::string& path);

// What a directory holds, entry by entry, with the folders in it (not those links lead to): kind
// and permissions, owner, and the contents of a file (its size and hash) or the target of a link. Two
// snapshots differ when any file was touched.
std::map<std::string, std::string> Snapshot(const std::string& dir);

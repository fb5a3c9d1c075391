#pragma once

#include <signal.h>

#include <string>
#include <vector>

// Catches, for its lifetime, every signal that would otherwise end the program on the spot: Ctrl-C
// and termination, a closed terminal or pipe, timers, the user signals, a file-size or CPU limit. A
// run then ends cleanly instead of being killed mid-write: its unfinished outputs removed and one
// line said, or a player stopped and its output kept. A signal that was ignored when the program
// started (nohup) stays ignored. System calls the signal lands in are restarted; the program notices
// it where it checks Interrupted(). One guard at a time. [host main thread]
class InterruptGuard
{
public:
  InterruptGuard();
  ~InterruptGuard();
  InterruptGuard(const InterruptGuard&) = delete;
  InterruptGuard& operator=(const InterruptGuard&) = delete;

  // A caught signal arrived since the guard was made (or since Acknowledge). [any thread]
  static bool Interrupted();
  // What ended the run, for its one line: "interrupted (SIGHUP)".
  static std::string Describe();
  // The exit status of a run a signal ended, as shells report one: 128 + the signal's number.
  static int ExitCode();
  // The signal was taken as the normal end of what was running (a player stopped by Ctrl-C); a
  // later one counts again.
  static void Acknowledge();

private:
  struct Previous
  {
    int mSignal;
    struct sigaction mAction;
  };
  std::vector<Previous> mPrevious;
};

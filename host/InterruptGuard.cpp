#include "host/InterruptGuard.h"

#include <poll.h>

#include <cerrno>
#include <csignal>
#include <cstring>

namespace
{
// The first caught signal since the guard was made or acknowledged; 0 for none.
volatile std::sig_atomic_t sSignal = 0;
// The signals the guard catches (empty without one).
sigset_t sCaught;

void OnSignal(int signal)
{
  if (sSignal == 0)
    sSignal = signal;
}

// Signals whose default action ends the process and that arrive from outside rather than from a
// fault of the program itself (those, such as SIGSEGV, cannot be resumed from), and the real-time
// signals, which end the process too.
std::vector<int> TerminatingSignals()
{
  std::vector<int> signals = {SIGHUP,  SIGINT,  SIGQUIT,   SIGTERM, SIGPIPE, SIGALRM, SIGUSR1,  SIGUSR2,
                              SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGIO,   SIGPWR,  SIGSTKFLT};
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal)
    signals.push_back(signal);
  return signals;
}
} // namespace

InterruptGuard::InterruptGuard()
{
  sSignal = 0;
  sigemptyset(&sCaught);
  struct sigaction action = {};
  action.sa_handler = &OnSignal;
  // No SA_RESTART: a call blocked when the signal arrives returns, so that the run can end.
  action.sa_flags = 0;
  sigemptyset(&action.sa_mask);
  for (const int signal : TerminatingSignals())
  {
    Previous previous{signal, {}};
    if (sigaction(signal, nullptr, &previous.mAction) != 0 || previous.mAction.sa_handler == SIG_IGN)
      continue;
    if (sigaction(signal, &action, nullptr) == 0)
    {
      mPrevious.push_back(previous);
      sigaddset(&sCaught, signal);
    }
  }
}

InterruptGuard::~InterruptGuard()
{
  for (const Previous& previous : mPrevious)
    sigaction(previous.mSignal, &previous.mAction, nullptr);
  sigemptyset(&sCaught);
}

bool InterruptGuard::Interrupted() { return sSignal != 0; }

std::string InterruptGuard::Describe()
{
  const int signal = sSignal;
  const char* abbreviation = sigabbrev_np(signal);
  return "interrupted (" +
         (abbreviation ? "SIG" + std::string(abbreviation) : "signal " + std::to_string(signal)) + ")";
}

bool InterruptGuard::WaitUntilReady(int descriptor, short events)
{
  // The caught signals are held back while the flag is checked and let through only inside the
  // wait, atomically (ppoll): one that arrives in between ends the wait instead of being missed.
  sigset_t previous;
  pthread_sigmask(SIG_BLOCK, &sCaught, &previous);
  pollfd wanted = {descriptor, events, 0};
  int ready = 0;
  while (sSignal == 0 && (ready = ppoll(&wanted, 1, nullptr, &previous)) < 0 && errno == EINTR)
  {
  }
  const int code = errno;
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  errno = code;
  return sSignal == 0 && ready > 0;
}

int InterruptGuard::ExitCode() { return 128 + sSignal; }

void InterruptGuard::Acknowledge() { sSignal = 0; }

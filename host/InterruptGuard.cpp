#include "host/InterruptGuard.h"

#include <csignal>
#include <cstring>

namespace
{
// The first caught signal since the guard was made or acknowledged; 0 for none.
volatile std::sig_atomic_t sSignal = 0;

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
  struct sigaction action = {};
  action.sa_handler = &OnSignal;
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  for (const int signal : TerminatingSignals())
  {
    Previous previous{signal, {}};
    if (sigaction(signal, nullptr, &previous.mAction) != 0 || previous.mAction.sa_handler == SIG_IGN)
      continue;
    if (sigaction(signal, &action, nullptr) == 0)
      mPrevious.push_back(previous);
  }
}

InterruptGuard::~InterruptGuard()
{
  for (const Previous& previous : mPrevious)
    sigaction(previous.mSignal, &previous.mAction, nullptr);
}

bool InterruptGuard::Interrupted() { return sSignal != 0; }

std::string InterruptGuard::Describe()
{
  const int signal = sSignal;
  const char* abbreviation = sigabbrev_np(signal);
  return "interrupted (" +
         (abbreviation ? "SIG" + std::string(abbreviation) : "signal " + std::to_string(signal)) + ")";
}

int InterruptGuard::ExitCode() { return 128 + sSignal; }

void InterruptGuard::Acknowledge() { sSignal = 0; }

#include "host/InterruptGuard.h"

#include <csignal>

namespace
{
volatile std::sig_atomic_t sInterrupted = 0;

void OnInterrupt(int) { sInterrupted = 1; }
} // namespace

InterruptGuard::InterruptGuard()
{
  sInterrupted = 0;
  struct sigaction action = {};
  action.sa_handler = &OnInterrupt;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, &mOldInt);
  sigaction(SIGTERM, &action, &mOldTerm);
}

InterruptGuard::~InterruptGuard()
{
  sigaction(SIGINT, &mOldInt, nullptr);
  sigaction(SIGTERM, &mOldTerm, nullptr);
}

bool InterruptGuard::Interrupted() { return sInterrupted != 0; }

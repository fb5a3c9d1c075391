/*
 * Shows a percentage on stderr, rewritten in place by a carriage return; Update draws only from
 * kDelay after construction and then at most every kRedraw.
 */
#include "host/Progress.h"

#include "host/ErrorOutput.h"

#include <cstdio>
#include <unistd.h>

namespace
{
constexpr auto kDelay = std::chrono::milliseconds(500);
constexpr auto kRedraw = std::chrono::milliseconds(200);
} // namespace

Progress::Progress(std::int64_t total)
    : mTotal(total), mEnabled(total > 0 && isatty(STDERR_FILENO) == 1), mStart(Clock::now()), mLastDraw(mStart)
{
}

Progress::~Progress() { Finish(); }

void Progress::Update(std::int64_t done)
{
  if (!mEnabled)
    return;
  const Clock::time_point now = Clock::now();
  if (now - mStart < kDelay || (mShown && now - mLastDraw < kRedraw))
    return;
  // mTotal is above zero here, since mEnabled needs total > 0; 250 of 1000 shows 25%, and any
  // count at or past the total 100%.
  const std::int64_t percent = done >= mTotal ? 100 : done * 100 / mTotal;
  char line[64];
  std::snprintf(line, sizeof(line), "\rquendale-host: processing %3lld%%", static_cast<long long>(percent));
  WriteError(line);
  mShown = true;
  mLastDraw = now;
}

void Progress::Finish()
{
  if (mShown)
  {
    // Carriage return, then the escape that erases to the end of the line.
    WriteError("\r\033[K");
  }
  mShown = false;
  mEnabled = false;
}

#pragma once

#include <chrono>
#include <cstdint>

// A one-line progress display on the terminal (stderr) for a long run: it appears once the run has
// taken half a second, is redrawn a few times per second and is erased at the end. Nothing is shown
// when stderr is not a terminal.
class Progress
{
public:
  explicit Progress(std::int64_t total);
  ~Progress();

  Progress(const Progress&) = delete;
  Progress& operator=(const Progress&) = delete;

  void Update(std::int64_t done);
  // Erases the line (also done on destruction).
  void Finish();

private:
  using Clock = std::chrono::steady_clock;

  std::int64_t mTotal;
  bool mEnabled;
  bool mShown = false;
  Clock::time_point mStart;
  Clock::time_point mLastDraw;
};

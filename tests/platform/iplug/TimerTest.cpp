#include "iplug/Timer.h"

#include <gtest/gtest.h>

#include <chrono>

namespace
{

using namespace std::chrono_literals;

// Driven by chosen clock values: a timer fires once its period has passed since it last fired.
TEST(Timer, FiresWhenDueAtTheGivenTime)
{
  const auto start = iplug::Timer::Clock::now();
  int fired = 0;
  auto timer = iplug::Timer::Create([&fired](iplug::Timer&) { ++fired; }, 20);
  EXPECT_EQ(timer->GetInterval(), 20u);

  EXPECT_EQ(iplug::Timer::RunDue(start), 0);
  const auto later = start + 1h;
  EXPECT_EQ(iplug::Timer::RunDue(later), 1);
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(iplug::Timer::RunDue(later + 19ms), 0);
  EXPECT_EQ(iplug::Timer::RunDue(later + 20ms), 1);
  EXPECT_EQ(fired, 2);

  timer->Fire();
  EXPECT_EQ(fired, 3);

  timer.reset();
  EXPECT_EQ(iplug::Timer::RunDue(later + 1h), 0) << "a destroyed timer no longer fires";
  EXPECT_EQ(fired, 3);
}

} // namespace

/*
 * Exercises IPlugQueue as a bounded first-in-first-out queue. Push returns false when the queue is
 * full instead of overwriting, and Pop returns false when it is empty. A requested size of 5 gives
 * room for 8 values. A producer thread and a consumer thread exchange values with none lost,
 * duplicated or reordered, apart from those refused at the push.
 */
#include "iplug/IPlugQueue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace
{

TEST(IPlugQueue, BoundedFirstInFirstOutDropsWhenFull)
{
  iplug::IPlugQueue<int> queue(512);
  int value = -1;
  EXPECT_FALSE(queue.Pop(value));
  for (int i = 0; i < 512; ++i)
    ASSERT_TRUE(queue.Push(i)) << i;
  // After 512 values fill a queue of size 512, a further push is refused and the oldest value, 0,
  // stays at the head.
  EXPECT_FALSE(queue.Push(512)) << "full: the value is refused";
  ASSERT_TRUE(queue.Pop(value));
  EXPECT_EQ(value, 0);
  // 513 takes the slot freed by the pop and comes out after 1 to 511, so the order holds across
  // the wrap.
  EXPECT_TRUE(queue.Push(513)) << "room again after one pop";
  for (int i = 1; i < 512; ++i)
  {
    ASSERT_TRUE(queue.Pop(value));
    ASSERT_EQ(value, i);
  }
  ASSERT_TRUE(queue.Pop(value));
  EXPECT_EQ(value, 513);
  EXPECT_FALSE(queue.Pop(value));

  iplug::IPlugQueue<int> odd(5); // rounded up to 8
  int pushed = 0;
  while (odd.Push(pushed))
    ++pushed;
  EXPECT_EQ(pushed, 8);
}

// A real producer and consumer: every value arrives once, in order, or was refused at the push.
TEST(IPlugQueue, ProducerAndConsumerOnTwoThreads)
{
  constexpr int kValues = 200000;
  iplug::IPlugQueue<int> queue(64);
  std::atomic<bool> producing{true};
  std::vector<int> refused;
  std::thread producer([&] {
    for (int i = 0; i < kValues; ++i)
      if (!queue.Push(i))
        refused.push_back(i);
    producing = false;
  });
  std::vector<int> received;
  int value = 0;
  for (bool last = false; !last;)
  {
    // The flag is read before draining because once it reads false, every earlier push is visible
    // and one more drain collects it. Reading it after draining could end the loop with values
    // still queued.
    last = !producing; // everything pushed is visible once this reads false
    while (queue.Pop(value))
      received.push_back(value);
  }
  producer.join();

  // Each value is either received or refused; the checks on seen below prove that none is both and
  // none is missing.
  EXPECT_EQ(received.size() + refused.size(), static_cast<size_t>(kValues));
  for (size_t i = 1; i < received.size(); ++i)
    ASSERT_LT(received[i - 1], received[i]);
  std::vector<bool> seen(kValues, false);
  for (int v : received)
    seen[static_cast<size_t>(v)] = true;
  for (int v : refused)
  {
    ASSERT_FALSE(seen[static_cast<size_t>(v)]);
    seen[static_cast<size_t>(v)] = true;
  }
  EXPECT_EQ(std::count(seen.begin(), seen.end(), true), kValues);
  EXPECT_GT(received.size(), 0u);
}

} // namespace

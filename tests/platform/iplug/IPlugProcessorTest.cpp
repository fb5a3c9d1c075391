/*
 * Checks that ParseChannelIOStr turns a channel-I/O string into one IOConfig per configuration,
 * each holding its input and output channel counts per bus. It also checks the four totals the
 * parser reports. The test then checks that NChansOnBusSAFE returns 0 for a bus index outside a
 * configuration's list.
 */
#include "iplug/IPlugProcessor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// Channel-I/O strings: configurations separated by blanks, inputs and outputs by '-', buses by '.'.
TEST(IPlugProcessor, ParseChannelIOStr)
{
  using Buses = std::vector<int>;
  // "2.2-2" shows that the totals are sums over a configuration's buses (4 in). "1-2  2-6" shows
  // that they are the largest value across configurations and that a double blank separates like a
  // single one.
  const struct
  {
    const char* text;
    std::vector<std::pair<Buses, Buses>> configs;
    int totalIn, totalOut, busesIn, busesOut;
  } cases[] = {
      {"1-1 2-2", {{{1}, {1}}, {{2}, {2}}}, 2, 2, 1, 1},
      {"2-2", {{{2}, {2}}}, 2, 2, 1, 1},
      {"2.2-2", {{{2, 2}, {2}}}, 4, 2, 2, 1},
      {"1-2  2-6", {{{1}, {2}}, {{2}, {6}}}, 2, 6, 1, 1},
      {"", {}, 0, 0, 0, 0},
  };
  for (const auto& c : cases)
  {
    std::vector<iplug::IOConfig> configs;
    // Starting the outputs at -1 proves the parser writes all four, even for the empty string,
    // which must leave them at 0.
    int in = -1, out = -1, busesIn = -1, busesOut = -1;
    const int n = iplug::IPlugProcessor::ParseChannelIOStr(c.text, configs, in, out, busesIn, busesOut);
    SCOPED_TRACE(c.text);
    ASSERT_EQ(n, static_cast<int>(c.configs.size()));
    ASSERT_EQ(configs.size(), c.configs.size());
    for (size_t i = 0; i < configs.size(); ++i)
    {
      EXPECT_EQ(configs[i].mBusChansIn, c.configs[i].first);
      EXPECT_EQ(configs[i].mBusChansOut, c.configs[i].second);
    }
    EXPECT_EQ(in, c.totalIn);
    EXPECT_EQ(out, c.totalOut);
    EXPECT_EQ(busesIn, c.busesIn);
    EXPECT_EQ(busesOut, c.busesOut);
  }

  std::vector<iplug::IOConfig> configs;
  int in = 0, out = 0, busesIn = 0, busesOut = 0;
  iplug::IPlugProcessor::ParseChannelIOStr("1-1 2-2", configs, in, out, busesIn, busesOut);
  // Configuration 1 is "2-2", so input bus 0 has 2 channels. Buses 1 and -1 lie outside the list
  // and read as 0 rather than indexing past it.
  EXPECT_EQ(configs[1].NChansOnBusSAFE(iplug::kInput, 0), 2);
  EXPECT_EQ(configs[1].NChansOnBusSAFE(iplug::kInput, 1), 0);
  EXPECT_EQ(configs[1].NChansOnBusSAFE(iplug::kOutput, -1), 0);
}

} // namespace

#include "TestPlug.h"

#include "aax/AAX_VController.h"
#include "iplug/Timer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <memory>
#include <string>

namespace
{

using ECall = TestPlug::ECall;

std::unique_ptr<TestPlug> NewPlug()
{
  std::unique_ptr<TestPlug> plug(static_cast<TestPlug*>(iplug::MakePlug(iplug::InstanceInfo())));
  plug->StartTimer(); // as the host wrapper's create procedure does
  return plug;
}

iplug::IByteChunk Chunk(const std::vector<double>& values)
{
  iplug::IByteChunk chunk;
  for (double v : values)
    chunk.PutDouble(v);
  return chunk;
}

std::vector<double> ValuesOf(const TestPlug& plug)
{
  std::vector<double> values;
  for (int i = 0; i < plug.NParams(); ++i)
    values.push_back(plug.GetParam(i)->Value());
  return values;
}

// The stored state: every value in index order as a little-endian double.
TEST(PluginState, SerializeParamsStoresTheValuesInIndexOrder)
{
  auto plug = NewPlug();
  iplug::IByteChunk chunk;
  plug->SerializeParams(chunk);
  ASSERT_EQ(chunk.Size(), 120);
  const uint8_t* bytes = chunk.GetData();
  // "Ceiling" -0.5 at byte 16: 0xBFE0000000000000, least significant byte first.
  const uint8_t ceiling[8] = {0, 0, 0, 0, 0, 0, 0xE0, 0xBF};
  EXPECT_EQ(std::vector<uint8_t>(bytes + 16, bytes + 24), std::vector<uint8_t>(ceiling, ceiling + 8));
  EXPECT_EQ(plug->UnserializeParams(chunk, 0), 120);
}

// Restore rules: values are read while 8 bytes remain; stepped ones round (halves away from zero),
// all are clamped; a value that is not a number keeps the current one; later bytes are ignored.
TEST(PluginState, UnserializeParamsRestoreRules)
{
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const struct
  {
    const char* name;
    std::vector<double> stored;
    std::vector<std::pair<int, double>> expected; // parameters that change
    int endPos;
  } cases[] = {
      {"an 8-byte chunk changes only the first", {0.0}, {{0, 0.0}}, 8},
      {"an empty chunk changes nothing", {}, {}, 0},
      {"HPF in 0.5 rounds to 1", {0.5}, {{0, 1.0}}, 8},
      {"HPF in -3 clamps to 0", {-3.0}, {{0, 0.0}}, 8},
      {"HPF freq 10 clamps to 15, Release 200 to 100, Dither 7 to 4",
       {1, 10.0, -0.5, 0, 200.0, 0, 7.0}, {{1, 15.0}, {4, 100.0}, {6, 4.0}}, 56},
      {"Dither 2.5 rounds to 3, Ceiling keeps -3.33", {1, 20, -3.33, 0, 5, 0, 2.5}, {{2, -3.33}, {6, 3.0}}, 56},
      {"not a number keeps the current value", {nan, nan, nan}, {}, 24},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.name);
    auto plug = NewPlug();
    // Start from non-default values, so that "keeps" is told apart from "resets".
    for (const auto& [idx, v] : std::vector<std::pair<int, double>>{{0, 0.0}, {1, 33.0}, {2, -7.0}, {6, 1.0}})
      plug->GetParam(idx)->Set(v);
    auto expected = ValuesOf(*plug);
    for (const auto& [idx, v] : c.expected)
      expected[static_cast<size_t>(idx)] = v;
    auto stored = c.stored;
    // Unchanged positions of a longer chunk carry the current values.
    for (size_t i = 0; i < stored.size(); ++i)
    {
      bool listed = false;
      for (const auto& [idx, v] : c.expected)
        listed |= static_cast<size_t>(idx) == i;
      if (!listed && !std::isnan(stored[i]))
        stored[i] = expected[i];
    }
    EXPECT_EQ(plug->UnserializeParams(Chunk(stored), 0), c.endPos);
    EXPECT_EQ(ValuesOf(*plug), expected);
  }

  auto plug = NewPlug();
  std::vector<double> longer(16, 0.0);
  longer[15] = 99.0;
  EXPECT_EQ(plug->UnserializeParams(Chunk(longer), 0), 120) << "bytes after the fifteenth value are ignored";
}

// One tick of every user-interface timer; each call a timer period later than the one before.
void TickTimers()
{
  static iplug::Timer::Clock::time_point sNow = iplug::Timer::Clock::now();
  sNow += std::chrono::hours(1);
  iplug::Timer::RunDue(sNow);
}

// Restore path, on the restoring thread: all values in place before the first handler, then
// OnParamChange per index, then every value told to the host. The editor side follows at the next
// timer tick, on the user-interface thread: OnParamChangeUI (source 2) per index, then
// OnParamChangeUI (source 4) per index as the values are handed to the editor.
TEST(PluginPaths, RestoreOrder)
{
  auto plug = NewPlug();
  AAX_VController host(44100.0, AAX_eStemFormat_Stereo, AAX_eStemFormat_Stereo);
  ASSERT_EQ(plug->Initialize(&host), AAX_SUCCESS);
  const std::vector<double> restored = {0, 100, -3, 5, 50, 1, 3, 1, 0, 1, 1, 1, 1, 1, -48};
  plug->mCalls.clear();
  plug->RestoreState(Chunk(restored));

  const auto& calls = plug->mCalls;
  ASSERT_EQ(calls.size(), 2u * 15u) << "no editor-side handler on the restoring thread";
  for (int i = 0; i < 15; ++i)
  {
    const auto& change = calls[static_cast<size_t>(i)];
    EXPECT_EQ(change.mKind, ECall::kChange);
    EXPECT_EQ(change.mIdx, i);
    EXPECT_EQ(change.mValues, restored) << "every value in place before the handler for " << i;
    const auto& inform = calls[static_cast<size_t>(15 + i)];
    EXPECT_EQ(inform.mKind, ECall::kInformHost);
    EXPECT_EQ(inform.mIdx, i);
    EXPECT_DOUBLE_EQ(inform.mNormalized, plug->GetParam(i)->GetNormalized());
  }
  EXPECT_EQ(host.TakeRequests().size(), 15u) << "each restored value posted to the host";

  TickTimers();
  ASSERT_EQ(calls.size(), 4u * 15u);
  for (int i = 0; i < 15; ++i)
  {
    const auto& reset = calls[static_cast<size_t>(30 + i)];
    EXPECT_EQ(reset.mKind, ECall::kChangeUI);
    EXPECT_EQ(reset.mIdx, i);
    EXPECT_EQ(reset.mSource, iplug::kPresetRecall);
    EXPECT_EQ(reset.mValues, restored);
    const auto& delegate = calls[static_cast<size_t>(45 + i)];
    EXPECT_EQ(delegate.mKind, ECall::kChangeUI);
    EXPECT_EQ(delegate.mIdx, i);
    EXPECT_EQ(delegate.mSource, iplug::kDelegate);
  }
  TickTimers();
  EXPECT_EQ(calls.size(), 4u * 15u) << "a restore reaches the editor side once";

  // A short chunk restores its leading values only, and every handler still runs.
  plug->mCalls.clear();
  plug->RestoreState(Chunk({1.0}));
  EXPECT_EQ(plug->mCalls.size(), 2u * 15u);
  auto expected = restored;
  expected[0] = 1.0;
  EXPECT_EQ(plug->mCalls[0].mValues, expected);
  TickTimers();
  EXPECT_EQ(plug->mCalls.size(), 4u * 15u);

  // Restores between two ticks reach the editor side in one pass, with the values of the last.
  plug->mCalls.clear();
  for (int n = 0; n < 1000; ++n)
    plug->RestoreState(Chunk({n % 2 == 0 ? 0.0 : 1.0, 15.0 + n % 100}));
  expected[0] = 1.0;
  expected[1] = 15.0 + 999 % 100;
  plug->mCalls.clear();
  TickTimers();
  ASSERT_EQ(plug->mCalls.size(), 2u * 15u);
  for (const auto& call : plug->mCalls)
  {
    EXPECT_EQ(call.mKind, ECall::kChangeUI);
    EXPECT_EQ(call.mValues, expected);
  }
  plug->Uninitialize();
}

// Host change: OnParamChange at once on the calling thread; OnParamChangeUI (source 4) only at the
// next timer tick, for every queued change in order.
TEST(PluginPaths, HostChangeOrder)
{
  auto plug = NewPlug();
  AAX_VController host(44100.0, AAX_eStemFormat_Stereo, AAX_eStemFormat_Stereo);
  ASSERT_EQ(plug->Initialize(&host), AAX_SUCCESS);
  plug->mCalls.clear();
  EXPECT_EQ(plug->UpdateParameterNormalizedValue("3", 0.5, AAX_eUpdateSource_Parameter), AAX_SUCCESS);
  EXPECT_EQ(plug->UpdateParameterNormalizedValue("7", 0.5, AAX_eUpdateSource_Parameter), AAX_SUCCESS);
  ASSERT_EQ(plug->mCalls.size(), 2u);
  EXPECT_EQ(plug->mCalls[0].mKind, ECall::kChange);
  EXPECT_EQ(plug->mCalls[0].mIdx, 2);
  EXPECT_EQ(plug->mCalls[0].mValues[2], -5.0);
  EXPECT_EQ(plug->mCalls[1].mIdx, 6);
  EXPECT_EQ(plug->GetParam(6)->Value(), 2.0);

  TickTimers();
  ASSERT_EQ(plug->mCalls.size(), 4u);
  EXPECT_EQ(plug->mCalls[2].mKind, ECall::kChangeUI);
  EXPECT_EQ(plug->mCalls[2].mIdx, 2);
  EXPECT_EQ(plug->mCalls[2].mSource, iplug::kDelegate);
  EXPECT_EQ(plug->mCalls[3].mIdx, 6);
  EXPECT_EQ(plug->mCalls[3].mSource, iplug::kDelegate);

  TickTimers();
  EXPECT_EQ(plug->mCalls.size(), 4u) << "each queued change is handed over once";
  EXPECT_EQ(plug->UpdateParameterNormalizedValue("99", 0.5, AAX_eUpdateSource_Parameter), -20001);
  EXPECT_EQ(plug->mCalls.size(), 4u);
  plug->Uninitialize();
}

// Editor change: the host is told, then OnParamChange, then OnParamChangeUI (source 3).
TEST(PluginPaths, EditorChangeOrder)
{
  auto plug = NewPlug();
  AAX_VController host(44100.0, AAX_eStemFormat_Stereo, AAX_eStemFormat_Stereo);
  ASSERT_EQ(plug->Initialize(&host), AAX_SUCCESS);
  host.TakeRequests();
  plug->mCalls.clear();
  plug->SendParameterValueFromUI(4, 0.5);
  ASSERT_EQ(plug->mCalls.size(), 3u);
  EXPECT_EQ(plug->mCalls[0].mKind, ECall::kInformHost);
  EXPECT_EQ(plug->mCalls[0].mNormalized, 0.5);
  EXPECT_EQ(plug->mCalls[1].mKind, ECall::kChange);
  EXPECT_EQ(plug->mCalls[1].mIdx, 4);
  EXPECT_NEAR(plug->mCalls[1].mValues[4], 10.0, 1e-12) << "the value is in place for the handler";
  EXPECT_EQ(plug->mCalls[2].mKind, ECall::kChangeUI);
  EXPECT_EQ(plug->mCalls[2].mSource, iplug::kUI);
  const auto requests = host.TakeRequests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].mIdentifier, "5");
  EXPECT_EQ(requests[0].mValue, 0.5);
  plug->Uninitialize();
}

} // namespace

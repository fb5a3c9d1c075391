// The saved state as the host sees it: the chunk, restoring, comparing and the change counter.

#include "HostRig.h"
#include "RecordingPlug.h"

#include "aax/AAX_CPlugInChunkBuffer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace
{

constexpr unsigned char kHeaderFill = 0xA5;

TEST(HostState, OneChunkHoldingTheDefaultTable)
{
  HostRig rig;
  std::int32_t numChunks = 0;
  EXPECT_EQ(rig.Effect().GetNumberOfChunks(&numChunks), AAX_SUCCESS);
  EXPECT_EQ(numChunks, 1);

  AAX_CTypeID chunkID = 0;
  EXPECT_EQ(rig.Effect().GetChunkIDFromIndex(0, &chunkID), AAX_SUCCESS);
  EXPECT_EQ(chunkID, kStateChunkID);
  for (const std::int32_t index : {1, -1, 2})
  {
    chunkID = 1;
    EXPECT_EQ(rig.Effect().GetChunkIDFromIndex(index, &chunkID), AAX_ERROR_INVALID_CHUNK_INDEX);
    EXPECT_EQ(chunkID, 0u);
  }

  std::uint32_t size = 0;
  EXPECT_EQ(rig.Effect().GetChunkSize(kStateChunkID, &size), AAX_SUCCESS);
  EXPECT_EQ(size, 120u);
  size = 7;
  EXPECT_EQ(rig.Effect().GetChunkSize(AAX_FourCharCode("Tlvn"), &size), AAX_ERROR_INVALID_CHUNK_ID);
  EXPECT_EQ(size, 0u);

  // Saving writes the size and the data; the host's header fields stay as the host set them.
  AAX_CPlugInChunkBuffer buffer(120);
  AAX_SPlugInChunk* chunk = buffer.Chunk();
  std::memset(chunk, kHeaderFill, kAAX_PlugInChunkHeaderSize);
  ASSERT_EQ(rig.Effect().GetChunk(kStateChunkID, chunk), AAX_SUCCESS);
  EXPECT_EQ(chunk->mSize, 120);
  const auto* header = reinterpret_cast<const unsigned char*>(chunk);
  for (std::size_t i = 4; i < kAAX_PlugInChunkHeaderSize; ++i)
    EXPECT_EQ(header[i], kHeaderFill) << "header byte " << i;
  const std::vector<unsigned char> expected = ChunkData(DefaultValues());
  EXPECT_EQ(std::vector<unsigned char>(chunk->mData, chunk->mData + 120), expected);

  // Another identifier: the record stays untouched.
  AAX_CPlugInChunkBuffer other(120);
  std::memset(other.Chunk(), kHeaderFill, kAAX_PlugInChunkHeaderSize + 120);
  EXPECT_EQ(rig.Effect().GetChunk(AAX_FourCharCode("Qnd1"), other.Chunk()), AAX_ERROR_INVALID_CHUNK_ID);
  const auto* untouched = reinterpret_cast<const unsigned char*>(other.Chunk());
  for (std::size_t i = 0; i < kAAX_PlugInChunkHeaderSize + 120; ++i)
    ASSERT_EQ(untouched[i], kHeaderFill) << "byte " << i;
}

TEST(HostState, SavedChunkFollowsTheParameters)
{
  HostRig rig;
  rig.Effect().UpdateParameterNormalizedValue("3", 0.7, AAX_eUpdateSource_Parameter); // Ceiling -3 dB
  rig.Effect().UpdateParameterNormalizedValue("7", 0.75, AAX_eUpdateSource_Parameter); // Dither "24 Flat"
  std::vector<double> expected = DefaultValues();
  expected[2] = rig.Values()[2];
  expected[6] = 3.0;
  EXPECT_NEAR(expected[2], -3.0, 1e-12);
  EXPECT_EQ(rig.Save(), ChunkData(expected));
}

// One stored value and what the restore makes of it.
struct StoredValue
{
  int mIndex;
  double mStored;
  double mRestored;
};

TEST(HostState, RestoreRoundsChoicesAndClampsToTheRange)
{
  const StoredValue cases[] = {
      {0, 0.5, 1.0},    {0, -3.0, 0.0},    {0, -0.5, 0.0},   {6, 7.0, 4.0},       {6, 2.5, 3.0},
      {6, 1.5, 2.0},    {6, 1.4, 1.0},     {1, 10.0, 15.0},  {1, 1000.0, 150.0},  {4, 200.0, 100.0},
      {4, 0.5, 1.0},    {2, 5.0, 0.0},     {2, -3.25, -3.25}, {14, -200.0, -96.0}, {14, -95.99, -95.99},
      {8, 0.0, 0.0},    {13, 1.0, 1.0},
  };
  for (const StoredValue& c : cases)
  {
    SCOPED_TRACE("parameter " + std::to_string(c.mIndex) + " stored " + std::to_string(c.mStored));
    HostRig rig;
    std::vector<double> stored = DefaultValues();
    stored[static_cast<std::size_t>(c.mIndex)] = c.mStored;
    ASSERT_EQ(rig.Restore(ChunkData(stored)), AAX_SUCCESS);
    std::vector<double> expected = DefaultValues();
    expected[static_cast<std::size_t>(c.mIndex)] = c.mRestored;
    EXPECT_EQ(rig.Values(), expected);
  }
}

// A restore of size bytes of data: which values it takes from the chunk.
struct PartialChunk
{
  int mSize;
  int mValuesTaken;
};

TEST(HostState, ShortEmptyAndLongChunks)
{
  const PartialChunk cases[] = {{0, 0}, {7, 0}, {8, 1}, {20, 2}, {119, 14}, {120, 15}, {128, 15}, {1000, 15}};
  // The chunk holds values that differ from those the instance holds before the restore.
  std::vector<double> stored = {0.0, 40.0, -2.0, 3.0, 50.0, 1.0, 2.0, 1.0, 0.0, 1.0, 1.0, 1.0, 1.0, 1.0, -6.0};
  for (const PartialChunk& c : cases)
  {
    SCOPED_TRACE("data of " + std::to_string(c.mSize) + " bytes");
    HostRig rig;
    std::vector<unsigned char> data = ChunkData(stored);
    data.resize(static_cast<std::size_t>(c.mSize), 0xFF); // bytes after the fifteenth value: not a number
    const std::int32_t changes = rig.Changes();
    rig.Controller().TakeRequests();

    ASSERT_EQ(rig.Restore(data), AAX_SUCCESS);
    std::vector<double> expected = DefaultValues();
    std::copy_n(stored.begin(), c.mValuesTaken, expected.begin());
    EXPECT_EQ(rig.Values(), expected);
    EXPECT_EQ(rig.Changes(), changes + 1);

    // Every value is posted to the host, in index order, whatever the size of the data.
    const std::vector<AAX_VController::Request> requests = rig.Controller().TakeRequests();
    ASSERT_EQ(requests.size(), 15u);
    for (std::size_t i = 0; i < requests.size(); ++i)
    {
      EXPECT_EQ(requests[i].mKind, AAX_VController::ERequest::kSetValue);
      EXPECT_EQ(requests[i].mIdentifier, std::to_string(i + 1));
      EXPECT_NEAR(requests[i].mValue, rig.Plug().GetParam(static_cast<int>(i))->GetNormalized(), 1e-12);
    }
  }
}

TEST(HostState, RestoreUnderAnotherIdentifierChangesNothing)
{
  HostRig rig;
  rig.Controller().TakeRequests();
  const std::int32_t changes = rig.Changes();
  std::vector<double> stored = DefaultValues();
  stored[2] = -7.0;
  AAX_CPlugInChunkBuffer buffer(120);
  buffer.Chunk()->mChunkID = AAX_FourCharCode("Tlvn");
  const std::vector<unsigned char> data = ChunkData(stored);
  std::memcpy(buffer.Chunk()->mData, data.data(), data.size());
  EXPECT_EQ(rig.Effect().SetChunk(AAX_FourCharCode("Tlvn"), buffer.Chunk()), AAX_ERROR_INVALID_CHUNK_ID);
  EXPECT_EQ(rig.Values(), DefaultValues());
  EXPECT_EQ(rig.Changes(), changes);
  EXPECT_TRUE(rig.Controller().TakeRequests().empty());
}

TEST(HostState, RestoreSetsEveryValueBeforeTheFirstHandler)
{
  HostRig rig(new RecordingPlug, 44100.0, AAX_eStemFormat_Stereo);
  auto& plug = dynamic_cast<RecordingPlug&>(rig.Plug());
  plug.mCalls.clear();
  const std::vector<double> stored = {7.5, 2.0, 0.25};
  ASSERT_EQ(rig.Effect().SetChunk(AAX_FourCharCode("Test"), nullptr), AAX_ERROR_NULL_OBJECT);

  AAX_CPlugInChunkBuffer buffer(24);
  buffer.Chunk()->mChunkID = AAX_FourCharCode("Test");
  const std::vector<unsigned char> data = ChunkData(stored);
  std::memcpy(buffer.Chunk()->mData, data.data(), data.size());
  ASSERT_EQ(rig.Effect().SetChunk(AAX_FourCharCode("Test"), buffer.Chunk()), AAX_SUCCESS);

  // The processing handler for each index in order on the restoring thread; at the next timer tick
  // the editor handler for each index (source: restore), then every value handed to the editor side.
  // Every handler sees all restored values.
  const auto expectCalls = [&](const std::vector<double>& values) {
    ASSERT_EQ(plug.mCalls.size(), 3u) << "no editor-side handler on the restoring thread";
    TickTimers();
    ASSERT_EQ(plug.mCalls.size(), 9u);
    for (std::size_t i = 0; i < plug.mCalls.size(); ++i)
    {
      const RecordingPlug::Call& call = plug.mCalls[i];
      SCOPED_TRACE("call " + std::to_string(i));
      EXPECT_EQ(call.mUI, i >= 3);
      EXPECT_EQ(call.mIdx, static_cast<int>(i % 3));
      if (call.mUI)
      {
        EXPECT_EQ(call.mSource, i < 6 ? iplug::kPresetRecall : iplug::kDelegate);
      }
      EXPECT_EQ(call.mValues, values);
    }
  };
  expectCalls(stored);

  // A chunk with only the first value still runs every handler.
  plug.mCalls.clear();
  buffer.Chunk()->mSize = 8;
  const double first = 2.5;
  std::memcpy(buffer.Chunk()->mData, ChunkData({first}).data(), 8);
  ASSERT_EQ(rig.Effect().SetChunk(AAX_FourCharCode("Test"), buffer.Chunk()), AAX_SUCCESS);
  expectCalls({first, 2.0, 0.25});
}

// A change to the stored data of a saved chunk and whether it still compares equal.
struct Comparison
{
  const char* mWhat;
  int mIndex;       // -1: the chunk identifier field is changed instead
  double mDelta;
  bool mEqual;
};

TEST(HostState, CompareToleratesOnlyTinyDifferences)
{
  const Comparison cases[] = {
      {"as saved", 0, 0.0, true},
      {"Ceiling 0.1 dB apart", 2, 0.1, false},
      {"Ceiling 1e-6 dB apart", 2, 1e-6, true},
      {"Ceiling 1e-6 dB below", 2, -1e-6, true},
      {"Dither one step apart", 6, 1.0, false},
      {"Out Fader 0.01 dB apart", 14, 0.01, false},
      {"another chunk identifier", -1, 0.0, true},
  };
  HostRig rig;
  rig.Effect().UpdateParameterNormalizedValue("3", 0.7, AAX_eUpdateSource_Parameter);
  const std::vector<unsigned char> saved = rig.Save();
  for (const Comparison& c : cases)
  {
    SCOPED_TRACE(c.mWhat);
    std::vector<double> values = rig.Values();
    AAX_CPlugInChunkBuffer buffer(120);
    buffer.Chunk()->mChunkID = kStateChunkID;
    if (c.mIndex < 0)
    {
      buffer.Chunk()->mChunkID = AAX_FourCharCode("Tlvn");
      values[2] += 5.0; // other data too: the record is not this plug-in's state
    }
    else
      values[static_cast<std::size_t>(c.mIndex)] += c.mDelta;
    const std::vector<unsigned char> data = ChunkData(values);
    std::memcpy(buffer.Chunk()->mData, data.data(), data.size());

    AAX_CBoolean equal = 2;
    EXPECT_EQ(rig.Effect().CompareActiveChunk(buffer.Chunk(), &equal), AAX_SUCCESS);
    EXPECT_EQ(equal, c.mEqual ? 1 : 0);
  }
  EXPECT_EQ(rig.Save(), saved); // comparing changes nothing
}

TEST(HostState, ChangeCounterCountsHostUpdatesAndRestores)
{
  HostRig rig;
  EXPECT_EQ(rig.Changes(), 0);
  const std::string bypassID = rig.MasterBypassID();
  rig.Effect().UpdateParameterNormalizedValue("3", 0.5, AAX_eUpdateSource_Parameter);
  rig.Effect().UpdateParameterNormalizedValue("3", 0.5, AAX_eUpdateSource_Parameter); // same value again
  rig.Effect().UpdateParameterNormalizedValue(bypassID.c_str(), 1.0, AAX_eUpdateSource_Parameter);
  EXPECT_EQ(rig.Changes(), 3);

  // Refused updates and the read-only calls count nothing.
  rig.Effect().UpdateParameterNormalizedValue("16", 0.5, AAX_eUpdateSource_Parameter);
  rig.Effect().UpdateParameterNormalizedValue("3", std::nan(""), AAX_eUpdateSource_Parameter);
  rig.Save();
  AAX_CPlugInChunkBuffer buffer(120);
  AAX_CBoolean equal = 0;
  rig.Effect().CompareActiveChunk(buffer.Chunk(), &equal);
  EXPECT_EQ(rig.Changes(), 3);

  // A restore counts once; the host's echo of the fifteen posted values counts fifteen more.
  rig.Controller().TakeRequests();
  ASSERT_EQ(rig.Restore(ChunkData(DefaultValues())), AAX_SUCCESS);
  EXPECT_EQ(rig.Changes(), 4);
  EXPECT_EQ(rig.Controller().EchoRequests(rig.Effect()).size(), 15u);
  EXPECT_EQ(rig.Changes(), 19);
}

} // namespace

namespace
{

// The host echoes every value a restore posted; the echo must not move a value off what was stored
// (a shape's round trip through the normalised value is not exact).
TEST(HostState, RestoredStateSurvivesTheHostsEcho)
{
  HostRig rig;
  std::vector<double> values = DefaultValues();
  values[1] = 20.0;  // "HPF freq", exponential shape
  values[4] = 5.0;   // "Release", exponential shape
  values[14] = -7.3; // "Out Fader", power curve
  const std::vector<unsigned char> stored = ChunkData(values);
  ASSERT_EQ(rig.Restore(stored), AAX_SUCCESS);
  rig.Controller().EchoRequests(rig.Effect());
  EXPECT_EQ(rig.Save(), stored);
}

} // namespace

/*
 * Exercises the parameter side of TestEffect through the host calls: registration order and master
 * bypass, each parameter's description, and texts in both directions. It also covers host updates
 * and plug-in edits, which go to the controller as requests and apply only when echoed. The
 * fixture attaches a stereo controller before each test. Later tests cover chunks, field reset,
 * the chunk buffer layout, reference counting, posting from a second thread and the controller's
 * own settings.
 */
#include "TestEffect.h"

#include "aax/AAX_CPlugInChunkBuffer.h"
#include "aax/AAX_VController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <thread>

namespace
{

class AAXEffectParameters : public ::testing::Test
{
protected:
  // Every fixture test starts with the effect attached to mController, so plug-in edits are posted
  // there rather than applied.
  void SetUp() override { ASSERT_EQ(mEffect.Initialize(&mController), AAX_SUCCESS); }

  double Normalized(AAX_CParamID identifier) const
  {
    // -1 lies outside the normalized range, so a call that writes nothing stands out; a failure is
    // recorded but the value is still returned.
    double value = -1.0;
    EXPECT_EQ(mEffect.GetParameterNormalizedValue(identifier, &value), AAX_SUCCESS);
    return value;
  }

  std::int32_t Changes() const
  {
    // -1 makes an unwritten count stand out, as above.
    std::int32_t changes = -1;
    EXPECT_EQ(mEffect.GetNumberOfChanges(&changes), AAX_SUCCESS);
    return changes;
  }

  AAX_VController mController{48000.0, AAX_eStemFormat_Stereo, AAX_eStemFormat_Stereo};
  TestEffect mEffect;
};

TEST_F(AAXEffectParameters, RegistrationOrderAndMasterBypass)
{
  std::int32_t count = 0;
  ASSERT_EQ(mEffect.GetNumberOfParameters(&count), AAX_SUCCESS);
  EXPECT_EQ(count, 3);
  EXPECT_FALSE(mEffect.mDuplicateAdded);

  AAX_CString bypassID;
  ASSERT_EQ(mEffect.GetMasterBypassParameter(&bypassID), AAX_SUCCESS);
  EXPECT_EQ(bypassID, "MasterBypassID");

  const char* expected[] = {"MasterBypassID", "1", "2"};
  // Indices follow registration order, with the master bypass first.
  for (std::int32_t index = 0; index < 3; ++index)
  {
    AAX_CString identifier;
    EXPECT_EQ(mEffect.GetParameterIDFromIndex(index, &identifier), AAX_SUCCESS);
    EXPECT_EQ(identifier, expected[index]);
  }
  // Indices out of range on either side are refused and the output is cleared rather than left
  // stale.
  for (std::int32_t index : {-1, 3, 1000})
  {
    AAX_CString identifier = "stale";
    EXPECT_EQ(mEffect.GetParameterIDFromIndex(index, &identifier), AAX_ERROR_INVALID_PARAMETER_ID);
    EXPECT_EQ(identifier, "");
  }

  AAX_CString name;
  EXPECT_EQ(mEffect.GetParameterName("2", &name), AAX_SUCCESS);
  EXPECT_EQ(name, "HPF freq"); // the refused duplicate did not replace it
}

TEST_F(AAXEffectParameters, DescriptionOfEachParameter)
{
  const struct
  {
    const char* identifier;
    const char* name;
    int steps;
    AAX_EParameterType type;
    double defaultValue;
    const char* text;
  } cases[] = {
      {"MasterBypassID", "Master Bypass", 2, AAX_eParameterType_Discrete, 0.0, "bypass"},
      {"1", "Dither", 5, AAX_eParameterType_Discrete, 0.0, "Off"},
      {"2", "HPF freq", 128, AAX_eParameterType_Continuous, 0.124939, "20.00Hz"},
  };
  // All three parameters are automatable; the HPF default 0.124939 shows as 20.00Hz, and right
  // after initialization the current value equals the default.
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.identifier);
    AAX_CString name, text;
    std::int32_t steps = 0;
    AAX_EParameterType type = AAX_eParameterType_Continuous;
    AAX_CBoolean automatable = 0;
    double defaultValue = -1.0;
    EXPECT_EQ(mEffect.GetParameterName(c.identifier, &name), AAX_SUCCESS);
    EXPECT_EQ(mEffect.GetParameterNumberOfSteps(c.identifier, &steps), AAX_SUCCESS);
    EXPECT_EQ(mEffect.GetParameterType(c.identifier, &type), AAX_SUCCESS);
    EXPECT_EQ(mEffect.GetParameterIsAutomatable(c.identifier, &automatable), AAX_SUCCESS);
    EXPECT_EQ(mEffect.GetParameterDefaultNormalizedValue(c.identifier, &defaultValue), AAX_SUCCESS);
    EXPECT_EQ(mEffect.GetParameterValueString(c.identifier, &text, 32), AAX_SUCCESS);
    EXPECT_EQ(name, c.name);
    EXPECT_EQ(steps, c.steps);
    EXPECT_EQ(type, c.type);
    EXPECT_EQ(automatable, 1);
    EXPECT_NEAR(defaultValue, c.defaultValue, 1e-6);
    EXPECT_NEAR(Normalized(c.identifier), c.defaultValue, 1e-6);
    EXPECT_EQ(text, c.text);
  }
}

TEST_F(AAXEffectParameters, UnregisteredIdentifierIsRefusedEverywhere)
{
  AAX_CString text = "stale";
  double value = 0.0;
  std::int32_t number = 0;
  AAX_EParameterType type{};
  AAX_CBoolean flag = 0;
  const std::function<AAX_Result(AAX_CParamID)> calls[] = {
      [&](AAX_CParamID id) { return mEffect.GetParameterName(id, &text); },
      [&](AAX_CParamID id) { return mEffect.GetParameterNameOfLength(id, &text, 8); },
      [&](AAX_CParamID id) { return mEffect.GetParameterValueString(id, &text, 8); },
      [&](AAX_CParamID id) { return mEffect.GetParameterStringFromValue(id, 0.5, &text, 8); },
      [&](AAX_CParamID id) { return mEffect.GetParameterValueFromString(id, &value, "1"); },
      [&](AAX_CParamID id) { return mEffect.GetParameterNumberOfSteps(id, &number); },
      [&](AAX_CParamID id) { return mEffect.GetParameterType(id, &type); },
      [&](AAX_CParamID id) { return mEffect.GetParameterIsAutomatable(id, &flag); },
      [&](AAX_CParamID id) { return mEffect.GetParameterDefaultNormalizedValue(id, &value); },
      [&](AAX_CParamID id) { return mEffect.GetParameterNormalizedValue(id, &value); },
      [&](AAX_CParamID id)
      { return mEffect.UpdateParameterNormalizedValue(id, 0.5, AAX_eUpdateSource_Parameter); },
      [&](AAX_CParamID id) { return mEffect.SetParameterNormalizedValue(id, 0.5); },
      [&](AAX_CParamID id) { return mEffect.TouchParameter(id); },
      [&](AAX_CParamID id) { return mEffect.ReleaseParameter(id); },
  };
  // Unknown, empty, "0" and null identifiers are refused by every call.
  for (AAX_CParamID identifier : {"99", "", "0", static_cast<const char*>(nullptr)})
  {
    int callIndex = 0;
    for (const auto& call : calls)
    {
      text = "stale";
      EXPECT_EQ(call(identifier), AAX_ERROR_INVALID_PARAMETER_ID) << "call " << callIndex;
      // The first four calls write text, and each clears it when refused.
      if (callIndex < 4)
      {
        EXPECT_EQ(text, "") << "call " << callIndex;
      }
      ++callIndex;
    }
  }
  // No refused call counted a change or posted a request.
  EXPECT_EQ(Changes(), 0);
  EXPECT_TRUE(mController.TakeRequests().empty());
}

TEST_F(AAXEffectParameters, NullOutPointersAreRefused)
{
  EXPECT_EQ(mEffect.GetParameterName("1", nullptr), AAX_ERROR_NULL_OBJECT);
  EXPECT_EQ(mEffect.GetParameterNormalizedValue("1", nullptr), AAX_ERROR_NULL_OBJECT);
  EXPECT_EQ(mEffect.GetNumberOfParameters(nullptr), AAX_ERROR_NULL_OBJECT);
  EXPECT_EQ(mEffect.GetNumberOfChanges(nullptr), AAX_ERROR_NULL_OBJECT);
  EXPECT_EQ(mEffect.GetChunk(1, nullptr), AAX_ERROR_NULL_OBJECT);
  EXPECT_EQ(mEffect.Initialize(nullptr), AAX_ERROR_NULL_OBJECT);
}

TEST_F(AAXEffectParameters, NamesAreShortenedToTheHostsLength)
{
  const struct
  {
    int length;
    const char* name;
  } cases[] = {{32, "HPF freq"}, {8, "HPF freq"}, {7, "HPF fre"}, {3, "HPF"}, {1, "H"}, {0, ""}, {-5, ""}};
  for (const auto& c : cases)
  {
    AAX_CString name = "stale";
    // The name is cut to its first length characters, and 0 or less gives an empty name; the call
    // succeeds either way.
    EXPECT_EQ(mEffect.GetParameterNameOfLength("2", &name, c.length), AAX_SUCCESS);
    EXPECT_EQ(name, c.name) << c.length;
  }
}

TEST_F(AAXEffectParameters, TextsOfValuesAndTypedText)
{
  const struct
  {
    const char* identifier;
    double normalized;
    int length;
    const char* text;
  } shown[] = {
      {"2", 0.5, 32, "47.43Hz"},         {"2", 0.5, 5, "47.43"},     {"2", 0.0, 32, "15.00Hz"},
      {"1", 0.5, 32, "16 Shaped"},       {"1", 0.25, 32, "16 Flat"}, {"1", 0.25, 2, "16 Flat"},
      {"MasterBypassID", 1.0, 32, "on"},
  };
  // Dither spreads normalized values over its five entries, so 0.25 × 4 = 1 gives "16 Flat" and
  // 0.5 gives entry 2. The length is ignored for list texts. HPF shows 15.00Hz at 0 and 47.43Hz at
  // 0.5.
  for (const auto& c : shown)
  {
    AAX_CString text;
    EXPECT_EQ(mEffect.GetParameterStringFromValue(c.identifier, c.normalized, &text, c.length), AAX_SUCCESS);
    EXPECT_EQ(text, c.text) << c.identifier << " at " << c.normalized;
  }

  double normalized = -1.0;
  EXPECT_EQ(mEffect.GetParameterValueFromString("1", &normalized, "24 Flat"), AAX_SUCCESS);
  // "24 Flat" is entry 3 of 0..4: 3 / 4 = 0.75.
  EXPECT_DOUBLE_EQ(normalized, 0.75);
  EXPECT_EQ(mEffect.GetParameterValueFromString("2", &normalized, "47.434Hz"), AAX_SUCCESS);
  EXPECT_NEAR(normalized, 0.5, 1e-4);
  EXPECT_EQ(mEffect.GetParameterValueFromString("2", &normalized, "1000 Hz"), AAX_SUCCESS);
  // 1000 Hz reads back as the top of the normalized range.
  EXPECT_DOUBLE_EQ(normalized, 1.0);
  EXPECT_EQ(mEffect.GetParameterValueFromString("2", &normalized, "loud"), AAX_ERROR_INVALID_ARGUMENT);
  // A refused text writes 0 rather than leaving the previous value.
  EXPECT_EQ(normalized, 0.0);
  normalized = -1.0;
  EXPECT_EQ(mEffect.GetParameterValueFromString("1", &normalized, "Shaped"), AAX_ERROR_INVALID_ARGUMENT);
  EXPECT_EQ(normalized, 0.0);
}

TEST_F(AAXEffectParameters, HostUpdateStoresMarksAndCounts)
{
  AAX_IParameter* hpf = mEffect.ParameterManager().GetParameterByID("2");
  ASSERT_NE(hpf, nullptr);
  // A registered parameter starts unmarked.
  EXPECT_FALSE(hpf->IsChanged());

  EXPECT_EQ(mEffect.UpdateParameterNormalizedValue("2", 0.5, AAX_eUpdateSource_Parameter), AAX_SUCCESS);
  // A host update stores the value at once, marks the parameter and counts one change.
  EXPECT_EQ(Normalized("2"), 0.5);
  EXPECT_TRUE(hpf->IsChanged());
  EXPECT_EQ(Changes(), 1);
  AAX_CString text;
  EXPECT_EQ(mEffect.GetParameterValueString("2", &text, 32), AAX_SUCCESS);
  EXPECT_EQ(text, "47.43Hz");

  const auto* bypass = dynamic_cast<const AAX_CParameter<bool>*>(
      mEffect.ParameterManager().GetParameterByID("MasterBypassID"));
  ASSERT_NE(bypass, nullptr);
  EXPECT_FALSE(bypass->GetValue());
  EXPECT_EQ(mEffect.UpdateParameterNormalizedValue("MasterBypassID", 1.0, AAX_eUpdateSource_Parameter),
            AAX_SUCCESS);
  // The bypass's typed value follows the normalized one: 1.0 gives true.
  EXPECT_TRUE(bypass->GetValue());
  EXPECT_EQ(Changes(), 2);
  // Out-of-range values are clamped, 1.7 to 1.0 and -0.2 to 0.0, and each still counts; an update
  // from a chunk counts like one from a parameter.
  EXPECT_EQ(mEffect.UpdateParameterNormalizedValue("1", 1.7, AAX_eUpdateSource_Parameter), AAX_SUCCESS);
  EXPECT_EQ(Normalized("1"), 1.0);
  EXPECT_EQ(mEffect.UpdateParameterNormalizedValue("1", -0.2, AAX_eUpdateSource_Chunk), AAX_SUCCESS);
  EXPECT_EQ(Normalized("1"), 0.0);
  EXPECT_EQ(Changes(), 4);

  // A value that is not a number changes nothing.
  EXPECT_EQ(mEffect.UpdateParameterNormalizedValue("2", std::numeric_limits<double>::quiet_NaN(),
                                                   AAX_eUpdateSource_Parameter),
            AAX_ERROR_INVALID_ARGUMENT);
  EXPECT_EQ(Normalized("2"), 0.5);
  EXPECT_EQ(Changes(), 4);
}

TEST_F(AAXEffectParameters, PluginChangesArePostedAndTakeEffectWhenEchoed)
{
  // With a controller attached, touch, set and release are posted as requests in call order, and
  // nothing is stored yet.
  EXPECT_EQ(mEffect.TouchParameter("1"), AAX_SUCCESS);
  EXPECT_EQ(mEffect.SetParameterNormalizedValue("1", 0.75), AAX_SUCCESS);
  EXPECT_EQ(mEffect.SetParameterNormalizedValue("2", 1.5), AAX_SUCCESS);
  EXPECT_EQ(mEffect.ReleaseParameter("1"), AAX_SUCCESS);
  // NaN is refused before posting, so four requests go out, not five.
  EXPECT_EQ(mEffect.SetParameterNormalizedValue("2", std::numeric_limits<double>::quiet_NaN()),
            AAX_ERROR_INVALID_ARGUMENT);

  // Nothing changes before the host echoes.
  EXPECT_EQ(Normalized("1"), 0.0);
  EXPECT_EQ(Changes(), 0);

  // EchoRequests hands each request back to the effect; the two sets then apply and count as
  // changes.
  const auto requests = mController.EchoRequests(mEffect);
  ASSERT_EQ(requests.size(), 4u);
  EXPECT_EQ(requests[0].mKind, AAX_VController::ERequest::kTouch);
  EXPECT_EQ(requests[1].mKind, AAX_VController::ERequest::kSetValue);
  EXPECT_EQ(requests[1].mIdentifier, "1");
  EXPECT_EQ(requests[1].mValue, 0.75);
  EXPECT_EQ(requests[2].mValue, 1.0); // posted constrained
  EXPECT_EQ(requests[3].mKind, AAX_VController::ERequest::kRelease);

  EXPECT_EQ(Normalized("1"), 0.75);
  EXPECT_EQ(Normalized("2"), 1.0);
  EXPECT_EQ(Changes(), 2);
  // Echoing drains the queue.
  EXPECT_TRUE(mController.TakeRequests().empty());
}

TEST_F(AAXEffectParameters, WithoutControllerPluginChangesApplyAtOnce)
{
  // After Uninitialize the set applies at once and the touch posts nothing.
  EXPECT_EQ(mEffect.Uninitialize(), AAX_SUCCESS);
  EXPECT_EQ(mEffect.SetParameterNormalizedValue("1", 0.5), AAX_SUCCESS);
  EXPECT_EQ(Normalized("1"), 0.5);
  EXPECT_EQ(mEffect.TouchParameter("1"), AAX_SUCCESS);
  EXPECT_TRUE(mController.TakeRequests().empty());
}

TEST_F(AAXEffectParameters, NoChunksByDefault)
{
  std::int32_t count = -1;
  // TestEffect reports no chunks, so each call naming a chunk index or identifier is refused and
  // clears its output.
  EXPECT_EQ(mEffect.GetNumberOfChunks(&count), AAX_SUCCESS);
  EXPECT_EQ(count, 0);
  AAX_CTypeID chunkID = 7;
  EXPECT_EQ(mEffect.GetChunkIDFromIndex(0, &chunkID), AAX_ERROR_INVALID_CHUNK_INDEX);
  EXPECT_EQ(chunkID, 0u);
  std::uint32_t size = 7;
  EXPECT_EQ(mEffect.GetChunkSize(AAX_FourCharCode("Qndl"), &size), AAX_ERROR_INVALID_CHUNK_ID);
  EXPECT_EQ(size, 0u);

  AAX_CPlugInChunkBuffer buffer(8);
  buffer.Chunk()->mData[0] = 0x5A;
  EXPECT_EQ(mEffect.GetChunk(AAX_FourCharCode("Qndl"), buffer.Chunk()), AAX_ERROR_INVALID_CHUNK_ID);
  // A refused GetChunk leaves the buffer's data and size as they were.
  EXPECT_EQ(buffer.Chunk()->mData[0], 0x5A);
  EXPECT_EQ(buffer.Chunk()->mSize, 8);
  EXPECT_EQ(mEffect.SetChunk(AAX_FourCharCode("Qndl"), buffer.Chunk()), AAX_ERROR_INVALID_CHUNK_ID);
  AAX_CBoolean equal = 0;
  // With no chunks, any chunk compares equal to the active state.
  EXPECT_EQ(mEffect.CompareActiveChunk(buffer.Chunk(), &equal), AAX_SUCCESS);
  EXPECT_EQ(equal, 1);
  EXPECT_EQ(Changes(), 0);
}

TEST_F(AAXEffectParameters, ResetFieldDataZeroFillsTheBlock)
{
  unsigned char block[8];
  std::memset(block, 0xFF, sizeof(block));
  // The field index plays no part here; the whole block becomes zero.
  EXPECT_EQ(mEffect.ResetFieldData(3, block, sizeof(block)), AAX_SUCCESS);
  for (unsigned char byte : block)
    EXPECT_EQ(byte, 0);
  // A null block is refused only when the size is non-zero.
  EXPECT_EQ(mEffect.ResetFieldData(3, nullptr, 8), AAX_ERROR_NULL_OBJECT);
  EXPECT_EQ(mEffect.ResetFieldData(3, nullptr, 0), AAX_SUCCESS);
}

TEST(AAXChunk, RecordHasRoomForItsData)
{
  EXPECT_EQ(AAX_FourCharCode("IEF1"), 0x49454631u);
  EXPECT_EQ(AAX_FourCharCode("Qndl"), 0x516E646Cu);

  AAX_CPlugInChunkBuffer buffer(120);
  AAX_SPlugInChunk* chunk = buffer.Chunk();
  // The buffer reserves mSize data bytes after a 56-byte header, so 120 bytes hold 15 doubles
  // exactly; the last sits at offset 112 = 14 × 8 with value 14 × 0.5 = 7.0.
  EXPECT_EQ(chunk->mSize, 120);
  EXPECT_EQ(buffer.Capacity(), 120u);
  EXPECT_EQ(reinterpret_cast<unsigned char*>(chunk->mData) - reinterpret_cast<unsigned char*>(chunk), 56);
  double values[15];
  for (int i = 0; i < 15; ++i)
    values[i] = i * 0.5;
  std::memcpy(chunk->mData, values, sizeof(values));
  double last = 0.0;
  std::memcpy(&last, chunk->mData + 112, sizeof(last));
  EXPECT_EQ(last, 7.0);
  EXPECT_EQ(chunk->mChunkID, 0u);

  // A negative size gives an empty chunk, not a failure.
  AAX_CPlugInChunkBuffer empty(-4);
  EXPECT_EQ(empty.Chunk()->mSize, 0);
  EXPECT_EQ(empty.Capacity(), 0u);
}

TEST(AAXLifetime, LastReleaseReclaimsTheInstance)
{
  // The count is checked relative to its starting value.
  const std::int32_t before = CACFUnknown::NumActiveObjects();
  // A new instance starts with one reference; the final Release frees it, so no delete follows.
  TestEffect* effect = new TestEffect;
  EXPECT_EQ(CACFUnknown::NumActiveObjects(), before + 1);
  EXPECT_EQ(effect->AddRef(), 2u);
  EXPECT_EQ(effect->Release(), 1u);
  EXPECT_EQ(CACFUnknown::NumActiveObjects(), before + 1);
  EXPECT_EQ(effect->Release(), 0u);
  EXPECT_EQ(CACFUnknown::NumActiveObjects(), before);
}

// The editor posts from its own thread while the host echoes on another: every value arrives once,
// in order, and the last one wins.
TEST(AAXController, PostingAndEchoingOnTwoThreads)
{
  AAX_VController controller(44100.0, AAX_eStemFormat_Mono, AAX_eStemFormat_Mono);
  TestEffect effect;
  ASSERT_EQ(effect.Initialize(&controller), AAX_SUCCESS);
  constexpr int kPosts = 2000;

  // The editor posts 2000 rising values, i / 2000 for i = 1..2000.
  std::thread editor(
      [&effect]
      {
        for (int i = 1; i <= kPosts; ++i)
          effect.SetParameterNormalizedValue("2", static_cast<double>(i) / kPosts);
      });
  int echoed = 0;
  double previous = 0.0;
  // Requests are drained until all 2000 are echoed; each must exceed the one before, so none comes
  // out of order or twice.
  while (echoed < kPosts)
  {
    for (const auto& request : controller.EchoRequests(effect))
    {
      EXPECT_GT(request.mValue, previous);
      previous = request.mValue;
      ++echoed;
    }
  }
  editor.join();

  std::int32_t changes = 0;
  effect.GetNumberOfChanges(&changes);
  // Each echoed set counts one change, and the last value, 2000 / 2000 = 1.0, remains.
  EXPECT_EQ(changes, kPosts);
  double value = 0.0;
  effect.GetParameterNormalizedValue("2", &value);
  EXPECT_EQ(value, 1.0);
}

TEST(AAXController, RecordsLatencyAndAnswersTheHostsSettings)
{
  AAX_VController controller(96000.0, AAX_eStemFormat_Mono, AAX_eStemFormat_Stereo);
  AAX_CSampleRate rate = 0.0;
  AAX_EStemFormat input{}, output{};
  std::int32_t latency = -1;
  EXPECT_EQ(controller.GetSampleRate(&rate), AAX_SUCCESS);
  EXPECT_EQ(controller.GetInputStemFormat(&input), AAX_SUCCESS);
  EXPECT_EQ(controller.GetOutputStemFormat(&output), AAX_SUCCESS);
  EXPECT_EQ(controller.GetSignalLatency(&latency), AAX_SUCCESS);
  EXPECT_EQ(rate, 96000.0);
  EXPECT_EQ(input, AAX_eStemFormat_Mono);
  EXPECT_EQ(output, AAX_eStemFormat_Stereo);
  // Latency reads 0 until one is set.
  EXPECT_EQ(latency, 0);
  // The channel count comes from the stem format: 2 for stereo, 0 for none.
  EXPECT_EQ(AAX_StemFormatChannelCount(output), 2);
  EXPECT_EQ(AAX_StemFormatChannelCount(AAX_eStemFormat_None), 0);

  // Each SetSignalLatency counts as one report; SetSampleRate changes what GetSampleRate answers
  // afterwards.
  controller.SetSignalLatency(4242);
  controller.SetSampleRate(44100.0);
  EXPECT_EQ(controller.GetSignalLatency(&latency), AAX_SUCCESS);
  EXPECT_EQ(latency, 4242);
  EXPECT_EQ(controller.NumLatencyReports(), 1);
  controller.GetSampleRate(&rate);
  EXPECT_EQ(rate, 44100.0);
  EXPECT_EQ(controller.GetSampleRate(nullptr), AAX_ERROR_NULL_OBJECT);
}

} // namespace

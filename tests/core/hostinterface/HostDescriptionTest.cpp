// The effect description the host receives at load, and its failure paths.

#include "core/QuendaleDescription.h"

#include "aax/AAX_CCollection.h"
#include "aax/AAX_CHostServices.h"
#include "aax/AAX_RegisterPlugin.h"
#include "aax/CACFUnknown.h"
#include "iplug/AAX_CEffectGUI_IPLUG.h"
#include "iplug/AAX_CIPlugParameters.h"
#include "iplug/IPlugAAX.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace
{

using Properties = std::vector<AAX_CPropertyMap::Entry>;

Properties ExpectedProperties(AAX_EStemFormat stem, const char (&native)[5], const char (&audioSuite)[5])
{
  // Converts stem formats and four-character codes alike to the property value type, so every
  // entry in the list has one type.
  auto code = [](AAX_CTypeID id) { return static_cast<AAX_CPropertyValue>(id); };
  return {
      {AAX_eProperty_LatencyContribution, 0},
      {AAX_eProperty_InputStemFormat, code(stem)},
      {AAX_eProperty_OutputStemFormat, code(stem)},
      {AAX_eProperty_CanBypass, 1},
      {AAX_eProperty_300, 1},
      {AAX_eProperty_UsesTransport, 1},
      {AAX_eProperty_ManufacturerID, code(AAX_FourCharCode("Tlvn"))},
      {AAX_eProperty_ProductID, code(AAX_FourCharCode("Qndl"))},
      {AAX_eProperty_PlugInID_Native, code(AAX_FourCharCode(native))},
      {AAX_eProperty_PlugInID_AudioSuite, code(AAX_FourCharCode(audioSuite))},
  };
}

TEST(HostDescription, OneEffectWithAMonoAndAStereoComponent)
{
  // Counting live objects before and after the description shows that describing the plug-in
  // builds no instance: an equal count at the next check means nothing was created and left alive.
  const std::int32_t objects = CACFUnknown::NumActiveObjects();
  AAX_CCollection collection;
  // ASSERT rather than EXPECT, because every later check reads the collection that this call
  // fills.
  ASSERT_EQ(GetEffectDescriptions(&collection), AAX_SUCCESS);
  EXPECT_EQ(CACFUnknown::NumActiveObjects(), objects); // no plug-in object was made

  EXPECT_EQ(collection.PackageNames(), (std::vector<std::string>{"Quendale", "Quendale"}));
  EXPECT_EQ(collection.ManufacturerName(), "Tlvn");
  EXPECT_EQ(collection.PackageVersion(), 66050u);
  // ASSERT so that indexing element 0 below stays in bounds.
  ASSERT_EQ(collection.Effects().size(), 1u);
  EXPECT_EQ(collection.Effects()[0].first, "com.Tolvane.aax.Quendale");
  const AAX_CEffectDescriptor& effect = *collection.Effects()[0].second;
  EXPECT_EQ(effect.Names(), (std::vector<std::string>{"Quendale", "Quendale"}));
  EXPECT_EQ(effect.Categories(), 2u);
  // Both factory entry points are compared as the generic AAX_CProcPtr they are stored as, so the
  // cast on each side must match how the description registers them.
  EXPECT_EQ(effect.ProcPtr(AAX_eProcPtrID_Create_EffectParameters),
            reinterpret_cast<AAX_CProcPtr>(&iplug::IPlugAAX::Create));
  EXPECT_EQ(effect.ProcPtr(AAX_eProcPtrID_Create_EffectGUI),
            reinterpret_cast<AAX_CProcPtr>(&iplug::AAX_CEffectGUI_IPLUG::Create));

  // The two components are checked by position: index 0 must be the mono one with IEF1/IEA1, index
  // 1 the stereo one with IEF2/IEA2.
  ASSERT_EQ(effect.Components().size(), 2u);
  const Properties expected[] = {ExpectedProperties(AAX_eStemFormat_Mono, "IEF1", "IEA1"),
                                 ExpectedProperties(AAX_eStemFormat_Stereo, "IEF2", "IEA2")};
  for (std::size_t i = 0; i < 2; ++i)
  {
    // Labels any failure inside the loop with the component index.
    SCOPED_TRACE("component " + std::to_string(i));
    const AAX_CComponentDescriptor& component = *effect.Components()[i];
    EXPECT_EQ(component.Properties().Properties(), expected[i]);
    EXPECT_EQ(component.ProcessProc(), &iplug::AAX_CIPlugParameters::StaticRenderAudio);
    EXPECT_EQ(component.InstanceInitProc(), nullptr);
    EXPECT_EQ(component.BackgroundProc(), nullptr);

    // Context: audio, length, clock, the transport node, 4-byte placeholders for the MIDI nodes and
    // meters, 8 bytes of private data and an 8-byte data-in port; nothing else.
    int audioIn = 0, audioOut = 0, length = 0, clock = 0, placeholders = 0, privateData = 0, dataIn = 0, other = 0;
    std::vector<AAX_SFieldDescription> nodes;
    for (const AAX_SFieldDescription& field : component.Fields())
    {
      // Sorts every field of the component's context into one counter. Any kind or size not listed
      // lands in `other`, which must stay 0, so the context holds exactly the fields named above.
      switch (field.mKind)
      {
      case AAX_eFieldKind_AudioIn: ++audioIn; break;
      case AAX_eFieldKind_AudioOut: ++audioOut; break;
      case AAX_eFieldKind_AudioBufferLength: ++length; break;
      case AAX_eFieldKind_Clock: ++clock; break;
      case AAX_eFieldKind_MIDINode: nodes.push_back(field); break;
      // Private data is split by size: a 4-byte field counts as a placeholder, an 8-byte one as
      // private data, and any other size as `other`. For example, a 16-byte private field would
      // make `other` 1 and fail the test.
      case AAX_eFieldKind_PrivateData: (field.mSize == 4 ? placeholders : field.mSize == 8 ? privateData : other)++; break;
      case AAX_eFieldKind_DataInPort: (field.mSize == 8 ? dataIn : other)++; break;
      default: ++other; break;
      }
    }
    EXPECT_EQ(audioIn, 1);
    EXPECT_EQ(audioOut, 1);
    EXPECT_EQ(length, 1);
    EXPECT_EQ(clock, 1);
    // 19 four-byte placeholders in all, written as the sum 3 + 15 + 1.
    EXPECT_EQ(placeholders, 3 + 15 + 1);
    EXPECT_EQ(privateData, 1);
    EXPECT_EQ(dataIn, 1);
    EXPECT_EQ(other, 0);
    // ASSERT so that nodes[0] below is valid.
    ASSERT_EQ(nodes.size(), 1u);
    EXPECT_EQ(nodes[0].mNodeType, AAX_eMIDINodeType_Transport);
    EXPECT_EQ(nodes[0].mName, "Transport");
    EXPECT_EQ(nodes[0].mChannelMask, 0xFFFFu);
  }
}

TEST(HostDescription, StemFormatOfEachChannelCount)
{
  // Pairs each channel count with the raw 32-bit stem value expected. Counts with no layout (9,
  // 11, 13, 64, 0, negatives and both ends of int) all expect one shared value. INT_MIN and
  // INT_MAX check that the mapping does not misbehave at the limits of int.
  const std::pair<int, std::uint32_t> cases[] = {
      {1, 0x1},          {2, 0x10002},      {3, 0x20003},      {4, 0x40004},      {5, 0x50005},
      {6, 0x60006},      {7, 0xB0007},      {8, 0xC0008},      {9, 0xFF9C0000},   {10, 0xD000A},
      {11, 0xFF9C0000},  {12, 0x1A000C},    {13, 0xFF9C0000},  {64, 0xFF9C0000},  {0, 0xFF9C0000},
      {-1, 0xFF9C0000},  {INT_MIN, 0xFF9C0000}, {INT_MAX, 0xFF9C0000},
  };
  for (const auto& [channels, stem] : cases)
    EXPECT_EQ(static_cast<std::uint32_t>(StemFormatForChannels(channels)), stem) << channels << " channels";
}

TEST(HostDescription, SetupRecordOfEachConfiguration)
{
  std::vector<iplug::IOConfig> configs;
  int nIn = 0, nOut = 0, nInBuses = 0, nOutBuses = 0;
  // "1-1 2-2" parses into a mono and a stereo configuration. The ASSERT on 2 guards the configs[i]
  // indexing below.
  ASSERT_EQ(iplug::IPlugProcessor::ParseChannelIOStr("1-1 2-2", configs, nIn, nOut, nInBuses, nOutBuses), 2);
  const AAX_EStemFormat stems[] = {AAX_eStemFormat_Mono, AAX_eStemFormat_Stereo};
  for (int i = 0; i < 2; ++i)
  {
    SCOPED_TRACE("configuration " + std::to_string(i));
    iplug::AAX_SIPlugSetupInfo record;
    // Each configuration receives its IDs as the base code plus its index, and the record must
    // hold exactly those values back.
    DescribeIOConfig(i, &configs[static_cast<std::size_t>(i)], AAX_FourCharCode("IEF1") + static_cast<AAX_CTypeID>(i),
                     AAX_FourCharCode("IEA1") + static_cast<AAX_CTypeID>(i), record);
    EXPECT_EQ(record.mInputStemFormat, stems[i]);
    EXPECT_EQ(record.mOutputStemFormat, stems[i]);
    EXPECT_EQ(record.mNumAuxOutputStems, 0);
    EXPECT_EQ(record.mManufacturerID, AAX_FourCharCode("Tlvn"));
    EXPECT_EQ(record.mProductID, AAX_FourCharCode("Qndl"));
    EXPECT_EQ(record.mPluginID, AAX_FourCharCode("IEF1") + static_cast<AAX_CTypeID>(i));
    EXPECT_EQ(record.mAudioSuiteID, AAX_FourCharCode("IEA1") + static_cast<AAX_CTypeID>(i));
    EXPECT_TRUE(record.mCanBypass);
    EXPECT_TRUE(record.mNeedsTransport);
    EXPECT_EQ(record.mLatency, 0);
    EXPECT_FALSE(record.mNeedsInputMIDI);
    EXPECT_FALSE(record.mNeedsOutputMIDI);
    EXPECT_STREQ(record.mInputMIDINodeName, "Quendale Midi");
    EXPECT_STREQ(record.mOutputMIDINodeName, "Quendale Midi");
    EXPECT_EQ(record.mInputMIDIChannelMask, 1u);
    EXPECT_EQ(record.mOutputMIDIChannelMask, 1u);
    // Left at the platform's defaults.
    EXPECT_FALSE(record.mNeedsGlobalMIDI);
    EXPECT_STREQ(record.mGlobalMIDINodeName, "GlobalMIDI");
    EXPECT_EQ(record.mGlobalMIDIEventMask, 0xFFFFu);
    EXPECT_EQ(record.mNumAdditionalInputMIDINodes, 0);
    EXPECT_EQ(record.mNumMeters, 0);
    EXPECT_FALSE(record.mWantsProperty151);
    EXPECT_FALSE(record.mWantsSideChain);
    EXPECT_EQ(record.mHybridInputStemFormat, AAX_eStemFormat_None);
    EXPECT_EQ(record.mHybridOutputStemFormat, AAX_eStemFormat_None);
  }
}

// Records what the description reports to the host.
struct RecordingServices : AAX_IHostServices
{
  // Only the condition text is kept; file and line are dropped, so the tests compare condition
  // strings alone.
  void HandleAssertFailure(const char* condition, const char*, int) override { mAsserts.emplace_back(condition); }
  void Trace(const char* text) override { mTraces.emplace_back(text); }
  std::vector<std::string> mAsserts;
  std::vector<std::string> mTraces;
};

// Which calls of the description fail on purpose, and with which code (0: succeeds).
struct Failures
{
  // Label used by SCOPED_TRACE to name the failing case.
  const char* mWhat;
  // Makes NewDescriptor return null, so there is no descriptor to describe into.
  bool mNoDescriptor = false;
  // A nonzero value in this field or the next two replaces the code the matching descriptor call
  // returns.
  AAX_Result mName = AAX_SUCCESS;
  AAX_Result mCategory = AAX_SUCCESS;
  AAX_Result mProcPtr = AAX_SUCCESS;
  // The code AddEffect returns. Zero means success.
  AAX_Result mAddEffect = AAX_SUCCESS;
  AAX_Result mResult = AAX_SUCCESS; // what GetEffectDescriptions answers
  int mAsserts = 0;                 // "err == AAX_SUCCESS" reports
  bool mDescribed = true;           // manufacturer name and version set
};

class FailingDescriptor : public AAX_CEffectDescriptor
{
public:
  // Holds a reference, so the Failures object must outlive the descriptor. In the test, each case
  // lives in the `cases` array for the whole loop.
  explicit FailingDescriptor(const Failures& failures) : mFailures(failures) {}
  AAX_Result AddName(const char* name) override
  {
    // The base call runs first, so the name is still recorded even when a failure code is
    // injected. Only the return value changes.
    const AAX_Result result = AAX_CEffectDescriptor::AddName(name);
    return mFailures.mName != AAX_SUCCESS ? mFailures.mName : result;
  }
  AAX_Result AddCategory(std::uint32_t category) override
  {
    const AAX_Result result = AAX_CEffectDescriptor::AddCategory(category);
    return mFailures.mCategory != AAX_SUCCESS ? mFailures.mCategory : result;
  }
  AAX_Result AddProcPtr(AAX_CProcPtr proc, AAX_EProcPtrID procID) override
  {
    const AAX_Result result = AAX_CEffectDescriptor::AddProcPtr(proc, procID);
    return mFailures.mProcPtr != AAX_SUCCESS ? mFailures.mProcPtr : result;
  }

private:
  const Failures& mFailures;
};

class FailingCollection : public AAX_CCollection
{
public:
  // mDescriptor is declared after mFailures, so both are built from the same Failures object. The
  // descriptor shares its lifetime with the collection.
  explicit FailingCollection(const Failures& failures) : mFailures(failures), mDescriptor(failures) {}
  // Hands out the address of the collection's own member, so the caller must not delete it.
  // Returns null in the "no descriptor" case.
  AAX_IEffectDescriptor* NewDescriptor() override { return mFailures.mNoDescriptor ? nullptr : &mDescriptor; }
  // Counts every attempt, including failing ones, and does not call the base. The base collection
  // therefore never holds the effect.
  AAX_Result AddEffect(const char*, AAX_IEffectDescriptor*) override
  {
    ++mEffectsAdded;
    return mFailures.mAddEffect;
  }
  int mEffectsAdded = 0;

private:
  const Failures& mFailures;
  FailingDescriptor mDescriptor;
};

TEST(HostDescription, FailingCollectionCalls)
{
  // Two different codes, so that the case where two calls fail can show they are merged: that row
  // expects kA | kB.
  constexpr AAX_Result kA = AAX_ERROR_INVALID_ARGUMENT;
  constexpr AAX_Result kB = AAX_ERROR_NULL_OBJECT;
  // One row per injected failure, with the combined result, the number of "err == AAX_SUCCESS"
  // reports and whether the package fields were set. Only the missing-descriptor row stops before
  // the manufacturer name and version are written.
  const Failures cases[] = {
      {.mWhat = "no descriptor", .mNoDescriptor = true, .mResult = AAX_ERROR_NULL_OBJECT, .mDescribed = false},
      {.mWhat = "a failing name", .mName = kA, .mResult = kA, .mAsserts = 3},
      {.mWhat = "a failing category", .mCategory = kB, .mResult = kB, .mAsserts = 3},
      {.mWhat = "name and procedure fail", .mName = kA, .mProcPtr = kB, .mResult = kA | kB, .mAsserts = 3},
      {.mWhat = "a failing procedure", .mProcPtr = kA, .mResult = kA, .mAsserts = 1},
      {.mWhat = "AddEffect fails", .mAddEffect = kA, .mResult = kA, .mAsserts = 1},
  };
  for (const Failures& c : cases)
  {
    SCOPED_TRACE(c.mWhat);
    RecordingServices services;
    AAX_CHostServices::Set(&services);
    FailingCollection collection(c);
    EXPECT_EQ(GetEffectDescriptions(&collection), c.mResult);
    AAX_CHostServices::Set(nullptr);

    // Expects exactly mAsserts copies of the condition string, for example three for a failing
    // name and none when no descriptor exists.
    EXPECT_EQ(services.mAsserts, std::vector<std::string>(static_cast<std::size_t>(c.mAsserts), "err == AAX_SUCCESS"));
    // AddEffect is reached only if a descriptor exists and none of its calls failed. A failing
    // AddEffect still counts as reached.
    const bool addsEffect = c.mName == AAX_SUCCESS && c.mCategory == AAX_SUCCESS && c.mProcPtr == AAX_SUCCESS &&
                            !c.mNoDescriptor;
    EXPECT_EQ(collection.mEffectsAdded, addsEffect ? 1 : 0);
    EXPECT_EQ(collection.ManufacturerName(), c.mDescribed ? "Tlvn" : "");
    EXPECT_EQ(collection.PackageVersion(), c.mDescribed ? 66050u : 0u);
    EXPECT_EQ(collection.PackageNames().size(), c.mDescribed ? 2u : 0u);
  }
}

TEST(HostDescription, RegistrationReportsAFailedDescription)
{
  // Only the name fails. mResult is not read here; the registration's answer is checked directly.
  Failures failures{.mWhat = "a failing name", .mName = AAX_ERROR_INVALID_ARGUMENT};
  RecordingServices services;
  AAX_CHostServices::Set(&services);
  FailingCollection collection(failures);
  EXPECT_EQ(AAXRegisterPlugin(&collection), AAX_ERROR_INVALID_ARGUMENT);
  AAX_CHostServices::Set(nullptr);
  ASSERT_EQ(services.mTraces.size(), 1u);
  // The single trace must contain the failing code in decimal.
  EXPECT_NE(services.mTraces[0].find(std::to_string(AAX_ERROR_INVALID_ARGUMENT)), std::string::npos);
}

} // namespace

/*
 * Builds a plug-in description through the host-facing interfaces and reads it back through the
 * concrete classes' accessors. The chain is collection, then effect descriptor, then component
 * descriptor with its context fields, property map and procedure pointers. The first test checks
 * what is stored, in what order, and when a property map is copied. The second runs a table of
 * valid and invalid calls against one description and checks that refused calls leave nothing
 * behind.
 */
#include "aax/AAX_CCollection.h"

#include <gtest/gtest.h>

namespace
{

// Only the layout matters: AAX_FIELD_INDEX turns each member into its position, 0 for mInputs
// through 3 for mPrivate, as the read-back fields confirm.
struct Context
{
  const float* const* mInputs;
  float* const* mOutputs;
  const std::int32_t* mBufferLength;
  void* mPrivate;
};

// Neither procedure runs; only their addresses are registered and then compared after reading
// back.
void Render(void* const* /*begin*/, const void* /*end*/) {}
AAX_IEffectParameters* Create() { return nullptr; }

TEST(AAXDescription, HostReadsBackWhatWasDescribed)
{
  AAX_CCollection collection;
  AAX_IEffectDescriptor* effect = collection.NewDescriptor();
  ASSERT_NE(effect, nullptr);
  EXPECT_EQ(effect->AddName("Quendale"), AAX_SUCCESS);
  EXPECT_EQ(effect->AddName("Qndl"), AAX_SUCCESS);
  EXPECT_EQ(effect->AddCategory(AAX_eEffectCategory_Dynamics), AAX_SUCCESS);
  EXPECT_EQ(
      effect->AddProcPtr(reinterpret_cast<AAX_CProcPtr>(&Create), AAX_eProcPtrID_Create_EffectParameters),
      AAX_SUCCESS);

  AAX_IComponentDescriptor* component = effect->NewComponentDescriptor();
  // Context fields 0 to 3 come from Context; the MIDI node, side-chain and aux stem below take
  // indices 5, 7 and 6 directly.
  EXPECT_EQ(component->AddAudioIn(AAX_FIELD_INDEX(Context, mInputs)), AAX_SUCCESS);
  EXPECT_EQ(component->AddAudioOut(AAX_FIELD_INDEX(Context, mOutputs)), AAX_SUCCESS);
  EXPECT_EQ(component->AddAudioBufferLength(AAX_FIELD_INDEX(Context, mBufferLength)), AAX_SUCCESS);
  EXPECT_EQ(component->AddPrivateData(AAX_FIELD_INDEX(Context, mPrivate), 8), AAX_SUCCESS);
  EXPECT_EQ(component->AddMIDINode(5, AAX_eMIDINodeType_Transport, "Transport", 0xFFFF), AAX_SUCCESS);
  EXPECT_EQ(component->AddSideChainIn(7), AAX_SUCCESS);
  EXPECT_EQ(component->AddAuxOutputStem(6, AAX_eStemFormat_Stereo, "Aux"), AAX_SUCCESS);
  AAX_IPropertyMap* properties = effect->NewPropertyMap();
  EXPECT_EQ(properties->AddProperty(AAX_eProperty_InputStemFormat, AAX_eStemFormat_Mono), AAX_SUCCESS);
  EXPECT_EQ(properties->AddProperty(AAX_eProperty_PlugInID_Native, AAX_FourCharCode("IEF1")), AAX_SUCCESS);
  // Adding InputStemFormat a second time replaces its value in place: the read-back map holds two
  // entries, with InputStemFormat first and Stereo as its value.
  EXPECT_EQ(properties->AddProperty(AAX_eProperty_InputStemFormat, AAX_eStemFormat_Stereo), AAX_SUCCESS);
  // The component keeps the map as it stands at this call; no instance-initialisation procedure is
  // given, so InstanceInitProc reads back null.
  EXPECT_EQ(component->AddProcessProc_Native(&Render, properties, nullptr, nullptr), AAX_SUCCESS);
  properties->AddProperty(AAX_eProperty_LatencyContribution, 99); // after the copy: not seen
  EXPECT_EQ(effect->AddComponent(component), AAX_SUCCESS);

  EXPECT_EQ(collection.AddEffect("com.Tolvane.aax.Quendale", effect), AAX_SUCCESS);
  EXPECT_EQ(collection.AddPackageName("Quendale"), AAX_SUCCESS);
  EXPECT_EQ(collection.SetManufacturerName("Tlvn"), AAX_SUCCESS);
  // 0x10202 reads back as 66050, the same number in decimal.
  EXPECT_EQ(collection.SetPackageVersion(0x10202), AAX_SUCCESS);

  ASSERT_EQ(collection.Effects().size(), 1u);
  EXPECT_EQ(collection.Effects()[0].first, "com.Tolvane.aax.Quendale");
  const AAX_CEffectDescriptor* read = collection.FindEffect("com.Tolvane.aax.Quendale");
  // FindEffect hands back the very descriptor held in Effects(), and null for an identifier never
  // added.
  ASSERT_EQ(read, collection.Effects()[0].second);
  EXPECT_EQ(collection.FindEffect("other"), nullptr);
  EXPECT_EQ(collection.PackageNames(), std::vector<std::string>{"Quendale"});
  EXPECT_EQ(collection.ManufacturerName(), "Tlvn");
  EXPECT_EQ(collection.PackageVersion(), 66050u);

  EXPECT_EQ(read->Names(), (std::vector<std::string>{"Quendale", "Qndl"}));
  EXPECT_EQ(read->Categories(), 2u);
  EXPECT_EQ(reinterpret_cast<AAX_CCreateEffectParametersProc>(
                read->ProcPtr(AAX_eProcPtrID_Create_EffectParameters)),
            &Create);
  // A procedure identifier that was never added reads back as null.
  EXPECT_EQ(read->ProcPtr(AAX_eProcPtrID_Create_EffectGUI), nullptr);

  ASSERT_EQ(read->Components().size(), 1u);
  const AAX_CComponentDescriptor& described = *read->Components()[0];
  EXPECT_EQ(described.ProcessProc(), &Render);
  EXPECT_EQ(described.InstanceInitProc(), nullptr);
  // The count is the highest field index plus one: index 7 gives 8, though only 7 fields were
  // added and index 4 is unused.
  EXPECT_EQ(described.NumContextFields(), 8);
  ASSERT_EQ(described.Fields().size(), 7u);
  // Fields keep the order they were added in, not index order: position 5 is the side-chain at
  // index 7 and position 6 the aux stem at index 6.
  EXPECT_EQ(described.Fields()[0].mKind, AAX_eFieldKind_AudioIn);
  EXPECT_EQ(described.Fields()[0].mIndex, 0);
  EXPECT_EQ(described.Fields()[3].mKind, AAX_eFieldKind_PrivateData);
  EXPECT_EQ(described.Fields()[3].mIndex, 3);
  EXPECT_EQ(described.Fields()[3].mSize, 8);
  EXPECT_EQ(described.Fields()[4].mName, "Transport");
  EXPECT_EQ(described.Fields()[4].mChannelMask, 0xFFFFu);
  EXPECT_EQ(described.Fields()[5].mKind, AAX_eFieldKind_SideChainIn);
  EXPECT_EQ(described.Fields()[6].mKind, AAX_eFieldKind_AuxOutputStem);
  EXPECT_EQ(described.Fields()[6].mIndex, 6);
  EXPECT_EQ(described.Fields()[6].mStemFormat, AAX_eStemFormat_Stereo);
  EXPECT_EQ(described.Fields()[6].mName, "Aux");

  const auto& entries = described.Properties().Properties();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].first, AAX_eProperty_InputStemFormat);
  EXPECT_EQ(static_cast<std::uint32_t>(entries[0].second), AAX_eStemFormat_Stereo);
  AAX_CPropertyValue value = 0;
  // GetProperty returns true and fills value for a stored property, and false for one the
  // component never received.
  EXPECT_TRUE(described.Properties().GetProperty(AAX_eProperty_PlugInID_Native, &value));
  EXPECT_EQ(static_cast<AAX_CTypeID>(value), 0x49454631u);
  EXPECT_FALSE(described.Properties().GetProperty(AAX_eProperty_LatencyContribution, &value));
}

TEST(AAXDescription, UnusableDescriptionCallsAreRefused)
{
  AAX_CCollection collection;
  AAX_CCollection other;
  AAX_IEffectDescriptor* effect = collection.NewDescriptor();
  // A descriptor from a second collection, used below to show that effects and components cannot
  // be added across owners.
  AAX_IEffectDescriptor* foreign = other.NewDescriptor();
  AAX_IComponentDescriptor* component = effect->NewComponentDescriptor();
  AAX_IComponentDescriptor* foreignComponent = foreign->NewComponentDescriptor();
  AAX_IPropertyMap* properties = effect->NewPropertyMap();
  // A property map not made by this effect's NewPropertyMap.
  AAX_CPropertyMap unownedProperties;
  // The component copies these identifiers into its meter field, which is checked at the end.
  const AAX_CTypeID meterIDs[] = {1, 2};

  // Braced initializers are evaluated in order, so each call runs after the ones above it and
  // meets the state they left: "component twice" follows "component", "effect identifier twice"
  // follows "effect".
  const struct
  {
    const char* label;
    AAX_Result result;
    AAX_Result expected;
  } cases[] = {
      {"first audio in", component->AddAudioIn(0), AAX_SUCCESS},
      {"field index used twice", component->AddAudioOut(0), AAX_ERROR_INVALID_ARGUMENT},
      {"negative field index", component->AddClock(-1), AAX_ERROR_INVALID_ARGUMENT},
      {"negative private size", component->AddPrivateData(2, -8), AAX_ERROR_INVALID_ARGUMENT},
      {"meters without identifiers", component->AddMeters(3, nullptr, 2), AAX_ERROR_NULL_OBJECT},
      {"meters", component->AddMeters(3, meterIDs, 2), AAX_SUCCESS},
      {"no render procedure", component->AddProcessProc_Native(nullptr, properties, nullptr, nullptr),
       AAX_ERROR_NULL_OBJECT},
      {"no properties", component->AddProcessProc_Native(&Render, nullptr, nullptr, nullptr),
       AAX_ERROR_NULL_OBJECT},
      {"render procedure", component->AddProcessProc_Native(&Render, properties, nullptr, nullptr),
       AAX_SUCCESS},
      {"second render procedure",
       component->AddProcessProc_Native(&Render, &unownedProperties, nullptr, nullptr),
       AAX_ERROR_INVALID_ARGUMENT},
      {"null component", effect->AddComponent(nullptr), AAX_ERROR_NULL_OBJECT},
      {"component of another effect", effect->AddComponent(foreignComponent), AAX_ERROR_INVALID_ARGUMENT},
      {"component", effect->AddComponent(component), AAX_SUCCESS},
      {"component twice", effect->AddComponent(component), AAX_ERROR_INVALID_ARGUMENT},
      {"empty name", effect->AddName(""), AAX_ERROR_INVALID_ARGUMENT},
      {"null name", effect->AddName(nullptr), AAX_ERROR_NULL_OBJECT},
      {"null procedure", effect->AddProcPtr(nullptr, AAX_eProcPtrID_Create_EffectGUI), AAX_ERROR_NULL_OBJECT},
      {"unknown procedure identifier",
       effect->AddProcPtr(reinterpret_cast<AAX_CProcPtr>(&Create), static_cast<AAX_EProcPtrID>(7)),
       AAX_ERROR_INVALID_ARGUMENT},
      {"procedure",
       effect->AddProcPtr(reinterpret_cast<AAX_CProcPtr>(&Create), AAX_eProcPtrID_Create_EffectParameters),
       AAX_SUCCESS},
      {"procedure twice",
       effect->AddProcPtr(reinterpret_cast<AAX_CProcPtr>(&Create), AAX_eProcPtrID_Create_EffectParameters),
       AAX_ERROR_INVALID_ARGUMENT},
      {"null effect", collection.AddEffect("id", nullptr), AAX_ERROR_NULL_OBJECT},
      {"null effect identifier", collection.AddEffect(nullptr, effect), AAX_ERROR_NULL_OBJECT},
      {"empty effect identifier", collection.AddEffect("", effect), AAX_ERROR_INVALID_ARGUMENT},
      {"effect of another collection", collection.AddEffect("id", foreign), AAX_ERROR_INVALID_ARGUMENT},
      {"effect", collection.AddEffect("id", effect), AAX_SUCCESS},
      {"effect identifier twice", collection.AddEffect("id", collection.NewDescriptor()),
       AAX_ERROR_INVALID_ARGUMENT},
      {"effect under a second identifier", collection.AddEffect("id2", effect), AAX_ERROR_INVALID_ARGUMENT},
      {"empty package name", collection.AddPackageName(""), AAX_ERROR_INVALID_ARGUMENT},
  };
  // Each label is printed on failure so the failing case can be found.
  for (const auto& c : cases)
    EXPECT_EQ(c.result, c.expected) << c.label;

  // Only the calls that returned success left anything behind.
  const AAX_CEffectDescriptor* read = collection.FindEffect("id");
  ASSERT_NE(read, nullptr);
  ASSERT_EQ(read->Components().size(), 1u);
  const auto& fields = read->Components()[0]->Fields();
  // Two fields remain, the audio in at 0 and the meters at 3; the refused audio out, clock and
  // private data added none.
  ASSERT_EQ(fields.size(), 2u);
  EXPECT_EQ(fields[1].mMeterIDs, (std::vector<AAX_CTypeID>{1, 2}));
  // Both name attempts were refused, so no name was stored.
  EXPECT_TRUE(read->Names().empty());
  // Neither the reused identifier nor the second identifier for the same effect added an entry.
  EXPECT_EQ(collection.Effects().size(), 1u);
}

} // namespace

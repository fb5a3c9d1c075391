/*
 * Tests the registration path in which AAXRegisterPlugin calls this program's
 * GetEffectDescriptions, which the global gDescription switches between describing one effect and
 * throwing a standard or non-standard exception. The AAXRegister fixture installs a
 * RecordingServices as host services before each test and removes it afterwards, so the assertion
 * failures and traces raised during registration can be checked as strings. FailingCollection
 * takes the place of a real collection to force a refused name or a missing descriptor. The last
 * tests resolve the exported ACF entry points by name and walk them through startup, registration,
 * class-factory lookup, instance creation, unload checks and shutdown.
 */
#include "TestEffect.h"

#include "aax/AAX_CCollection.h"
#include "aax/AAX_CHostServices.h"
#include "aax/AAX_ModuleInterface.h"
#include "aax/AAX_RegisterPlugin.h"
#include "aax/AAX_VController.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace
{

// How this program's GetEffectDescriptions behaves in the current test.
enum class EDescription
{
  kNormal,
  kThrowStd,
  kThrowOther
};
// Set to kNormal in both SetUp and TearDown, so a test that picks a throwing mode cannot carry it
// into the next test.
EDescription gDescription = EDescription::kNormal;

// Only the field positions matter here: AAX_FIELD_INDEX turns them into the component's port
// indices, and no Context object is created in this file.
struct Context
{
  float* const* mInputs;
  float* const* mOutputs;
  const std::int32_t* mBufferLength;
  void* mPrivate;
};

// Registration needs only a function pointer to hand to AddProcessProc_Native; no test runs audio
// through it.
void Render(void* const* /*begin*/, const void* /*end*/) {}

// Registered under AAX_eProcPtrID_Create_EffectParameters; the caller owns the result, which the
// lifetime test hands back through Release.
AAX_IEffectParameters* CreateTestEffect() { return new TestEffect; }

// Records what the module reports to the host.
struct RecordingServices : AAX_IHostServices
{
  // Only the condition text is kept, so tests can compare it with the literal expression passed to
  // AAX_ASSERT.
  void HandleAssertFailure(const char* condition, const char* /*file*/, int /*line*/) override
  {
    mAsserts.emplace_back(condition);
  }
  void Trace(const char* text) override { mTraces.emplace_back(text); }

  std::vector<std::string> mAsserts;
  std::vector<std::string> mTraces;
};

// Installs the recorder for one test and removes it afterwards.
class AAXRegister : public ::testing::Test
{
protected:
  // The mode is reset before the recorder is installed, so every test starts out describing
  // normally with reports captured.
  void SetUp() override
  {
    gDescription = EDescription::kNormal;
    AAX_CHostServices::Set(&mServices);
  }
  void TearDown() override
  {
    // mServices is destroyed with the fixture, so the global pointer must be cleared before any
    // later report could reach it.
    AAX_CHostServices::Set(nullptr);
    gDescription = EDescription::kNormal;
  }

  RecordingServices mServices;
};

// A collection whose descriptor refuses every name, or that has no descriptor to give.
class FailingCollection : public AAX_ICollection
{
public:
  explicit FailingCollection(bool hasDescriptor) : mHasDescriptor(hasDescriptor) {}

  // Returns a pointer into this object, so the collection must outlive every use of the
  // descriptor; with no descriptor, GetEffectDescriptions returns AAX_ERROR_NULL_OBJECT at once.
  AAX_IEffectDescriptor* NewDescriptor() override { return mHasDescriptor ? &mDescriptor : nullptr; }
  AAX_Result AddEffect(const char* /*effectID*/, AAX_IEffectDescriptor* /*descriptor*/) override
  {
    // Counts calls so a test can show that a failed description never reaches AddEffect.
    ++mEffectsAdded;
    return AAX_SUCCESS;
  }
  AAX_Result AddPackageName(const char* /*name*/) override { return AAX_SUCCESS; }
  AAX_Result SetManufacturerName(const char* /*name*/) override { return AAX_SUCCESS; }
  AAX_Result SetPackageVersion(std::uint32_t /*version*/) override { return AAX_SUCCESS; }

  int mEffectsAdded = 0;

private:
  struct RefusingDescriptor : AAX_CEffectDescriptor
  {
    // Refusing the first step makes err nonzero from the start, and because later steps OR into
    // err it stays nonzero, so AddEffect is skipped.
    AAX_Result AddName(const char* /*name*/) override { return AAX_ERROR_INVALID_ARGUMENT; }
  };

  bool mHasDescriptor;
  RefusingDescriptor mDescriptor;
};

} // namespace

// The product's description, as a small product would write it.
AAX_Result GetEffectDescriptions(AAX_ICollection* collection)
{
  // Both throwing modes fire before any collection call, so the collection is untouched when
  // AAXRegisterPlugin catches the exception.
  if (gDescription == EDescription::kThrowStd)
    throw std::runtime_error("no memory for names");
  if (gDescription == EDescription::kThrowOther)
    throw 42;

  AAX_IEffectDescriptor* effect = collection->NewDescriptor();
  if (!effect)
    return AAX_ERROR_NULL_OBJECT;
  // Step results are OR-ed together rather than returned at the first failure; the refused name
  // comes back unchanged only because every other step returns AAX_SUCCESS.
  AAX_Result err = effect->AddName("Test Effect");
  // The package name's result is not folded into err.
  collection->AddPackageName("Test Effect");
  err |= effect->AddCategory(AAX_eEffectCategory_Dynamics);

  AAX_IComponentDescriptor* component = effect->NewComponentDescriptor();
  err |= component->AddAudioIn(AAX_FIELD_INDEX(Context, mInputs));
  err |= component->AddAudioOut(AAX_FIELD_INDEX(Context, mOutputs));
  err |= component->AddAudioBufferLength(AAX_FIELD_INDEX(Context, mBufferLength));
  err |= component->AddPrivateData(AAX_FIELD_INDEX(Context, mPrivate), sizeof(void*));
  AAX_IPropertyMap* properties = effect->NewPropertyMap();
  err |= properties->AddProperty(AAX_eProperty_ManufacturerID, AAX_FourCharCode("Test"));
  err |= component->AddProcessProc_Native(&Render, properties, nullptr, nullptr);
  err |= effect->AddComponent(component);
  err |= effect->AddProcPtr(reinterpret_cast<AAX_CProcPtr>(&CreateTestEffect),
                            AAX_eProcPtrID_Create_EffectParameters);

  // Only a fully successful description is added to the collection.
  if (err == AAX_SUCCESS)
    err = collection->AddEffect("com.test.effect", effect);
  // On failure this sends the condition text to the host services, which the failing test expects
  // as its only assert.
  AAX_ASSERT(err == AAX_SUCCESS);
  // These run even after a failure, and their results do not change err.
  collection->SetManufacturerName("Test");
  collection->SetPackageVersion(0x10000);
  return err;
}

namespace
{

TEST_F(AAXRegister, DescriptionReachesTheCollection)
{
  AAX_CCollection collection;
  EXPECT_EQ(AAXRegisterPlugin(&collection), AAX_SUCCESS);
  ASSERT_NE(collection.FindEffect("com.test.effect"), nullptr);
  EXPECT_EQ(collection.FindEffect("com.test.effect")->Names(), std::vector<std::string>{"Test Effect"});
  EXPECT_TRUE(mServices.mTraces.empty());
  EXPECT_TRUE(mServices.mAsserts.empty());
  // A null collection is refused with AAX_ERROR_NULL_OBJECT.
  EXPECT_EQ(AAXRegisterPlugin(nullptr), AAX_ERROR_NULL_OBJECT);
}

TEST_F(AAXRegister, FailingDescriptionIsReportedAndReturned)
{
  FailingCollection refusing(true);
  // The refused name's code is returned as it is, with one assert and one trace recorded.
  EXPECT_EQ(AAXRegisterPlugin(&refusing), AAX_ERROR_INVALID_ARGUMENT);
  EXPECT_EQ(refusing.mEffectsAdded, 0);
  EXPECT_EQ(mServices.mAsserts, std::vector<std::string>{"err == AAX_SUCCESS"});
  ASSERT_EQ(mServices.mTraces.size(), 1u);
  EXPECT_NE(mServices.mTraces[0].find("-20099"), std::string::npos) << mServices.mTraces[0];

  FailingCollection empty(false);
  // A missing descriptor returns AAX_ERROR_NULL_OBJECT and adds one more trace.
  EXPECT_EQ(AAXRegisterPlugin(&empty), AAX_ERROR_NULL_OBJECT);
  EXPECT_EQ(mServices.mTraces.size(), 2u);
}

TEST_F(AAXRegister, ExceptionsAreCaughtAndTraced)
{
  const struct
  {
    EDescription description;
    const char* trace;
  } cases[] = {
      {EDescription::kThrowStd, "AAXRegisterPlugin exception caught: no memory for names"},
      {EDescription::kThrowOther, "AAXRegisterPlugin exception caught: unknown"},
  };
  for (const auto& c : cases)
  {
    // Cleared for each case so the expected list holds exactly that case's message.
    mServices.mTraces.clear();
    gDescription = c.description;
    AAX_CCollection collection;
    // Both kinds of exception return AAX_ERROR_UNKNOWN_EXCEPTION; only the trace text differs,
    // with "unknown" for a throw that is not a std::exception.
    EXPECT_EQ(AAXRegisterPlugin(&collection), AAX_ERROR_UNKNOWN_EXCEPTION);
    EXPECT_EQ(mServices.mTraces, std::vector<std::string>{c.trace});
  }
}

TEST_F(AAXRegister, WithoutHostServicesReportsAreDropped)
{
  // With no host services set, reports are dropped rather than sent to the fixture's recorder;
  // TearDown clears the pointer again anyway.
  AAX_CHostServices::Set(nullptr);
  gDescription = EDescription::kThrowOther;
  AAX_CCollection collection;
  EXPECT_EQ(AAXRegisterPlugin(&collection), AAX_ERROR_UNKNOWN_EXCEPTION);
  EXPECT_TRUE(mServices.mTraces.empty());
}

// The seven entry points, resolved by name as a host resolves them in a loaded module (this program
// exports them like a module does).
template <typename Proc>
Proc Resolve(const char* name)
{
  // RTLD_DEFAULT searches the global symbol scope, so a name resolves only if this program exports
  // it; a missing name yields null, which the ASSERT_TRUE in the test below catches.
  return reinterpret_cast<Proc>(dlsym(RTLD_DEFAULT, name));
}

TEST_F(AAXRegister, EntryPointsDriveAModuleLifetime)
{
  const auto startup = Resolve<AAX_ACFStartupProc>("ACFStartup");
  const auto registerPlugin = Resolve<AAX_ACFRegisterPluginProc>("ACFRegisterPlugin");
  const auto registerComponent = Resolve<AAX_ACFRegisterComponentProc>("ACFRegisterComponent");
  const auto getClassFactory = Resolve<AAX_ACFGetClassFactoryProc>("ACFGetClassFactory");
  const auto canUnloadNow = Resolve<AAX_ACFCanUnloadNowProc>("ACFCanUnloadNow");
  const auto shutdown = Resolve<AAX_ACFShutdownProc>("ACFShutdown");
  const auto getSDKVersion = Resolve<AAX_ACFGetSDKVersionProc>("ACFGetSDKVersion");
  ASSERT_TRUE(startup && registerPlugin && registerComponent && getClassFactory && canUnloadNow && shutdown &&
              getSDKVersion);

  std::uint64_t version = 0;
  EXPECT_EQ(getSDKVersion(&version), AAX_SUCCESS);
  EXPECT_EQ(version, kAAX_SDKVersion);

  RecordingServices hostServices;
  EXPECT_EQ(startup(&hostServices), AAX_SUCCESS);
  AAX_CProcPtr proc = nullptr;
  EXPECT_EQ(getClassFactory("com.test.effect", AAX_eProcPtrID_Create_EffectParameters, &proc),
            AAX_ERROR_INVALID_ARGUMENT); // nothing registered yet
  const AAX_CCollection* collection = nullptr;
  ASSERT_EQ(registerPlugin(&collection), AAX_SUCCESS);
  ASSERT_NE(collection, nullptr);
  const AAX_CCollection* again = nullptr;
  // A second registration hands back the same collection pointer.
  EXPECT_EQ(registerPlugin(&again), AAX_SUCCESS);
  EXPECT_EQ(again, collection);
  EXPECT_EQ(registerComponent(), AAX_SUCCESS);

  // Lookup fails for a proc ID the effect never registered and leaves proc null; it also fails for
  // an unknown effect ID.
  EXPECT_EQ(getClassFactory("com.test.effect", AAX_eProcPtrID_Create_EffectGUI, &proc),
            AAX_ERROR_INVALID_ARGUMENT);
  EXPECT_EQ(proc, nullptr);
  EXPECT_EQ(getClassFactory("com.other", AAX_eProcPtrID_Create_EffectParameters, &proc),
            AAX_ERROR_INVALID_ARGUMENT);
  ASSERT_EQ(getClassFactory("com.test.effect", AAX_eProcPtrID_Create_EffectParameters, &proc), AAX_SUCCESS);
  // The factory was stored as AAX_CProcPtr and must be cast back to its real signature before it
  // is called.
  AAX_IEffectParameters* instance = reinterpret_cast<AAX_CCreateEffectParametersProc>(proc)();
  ASSERT_NE(instance, nullptr);

  AAX_VController controller(48000.0, AAX_eStemFormat_Mono, AAX_eStemFormat_Mono);
  EXPECT_EQ(instance->Initialize(&controller), AAX_SUCCESS);
  std::int32_t count = 0;
  instance->GetNumberOfParameters(&count);
  // Three rather than four, because TestEffect's second parameter under "2" is refused.
  EXPECT_EQ(count, 3);

  // Starts at 1 so the 0 that follows shows canUnloadNow wrote it while an instance was alive;
  // after Release it reports 1 again.
  AAX_CBoolean canUnload = 1;
  EXPECT_EQ(canUnloadNow(&canUnload), AAX_SUCCESS);
  EXPECT_EQ(canUnload, 0);
  EXPECT_EQ(instance->Uninitialize(), AAX_SUCCESS);
  instance->Release();
  EXPECT_EQ(canUnloadNow(&canUnload), AAX_SUCCESS);
  EXPECT_EQ(canUnload, 1);

  // After shutdown the host services are cleared and the factory lookup fails again.
  EXPECT_EQ(shutdown(), AAX_SUCCESS);
  EXPECT_EQ(AAX_CHostServices::Get(), nullptr);
  EXPECT_EQ(getClassFactory("com.test.effect", AAX_eProcPtrID_Create_EffectParameters, &proc),
            AAX_ERROR_INVALID_ARGUMENT);
  EXPECT_TRUE(hostServices.mTraces.empty());

  // Null output pointers are refused.
  EXPECT_EQ(registerPlugin(nullptr), AAX_ERROR_NULL_OBJECT);
  EXPECT_EQ(canUnloadNow(nullptr), AAX_ERROR_NULL_OBJECT);
  EXPECT_EQ(getSDKVersion(nullptr), AAX_ERROR_NULL_OBJECT);
}

TEST_F(AAXRegister, FailedRegistrationOffersNoCollection)
{
  gDescription = EDescription::kThrowStd;
  ASSERT_EQ(ACFStartup(&mServices), AAX_SUCCESS);
  // Seeded with a non-null value so the test shows that a failed registration writes null rather
  // than leaving the pointer unchanged.
  const AAX_CCollection* collection = reinterpret_cast<const AAX_CCollection*>(this);
  EXPECT_EQ(ACFRegisterPlugin(&collection), AAX_ERROR_UNKNOWN_EXCEPTION);
  EXPECT_EQ(collection, nullptr);
  EXPECT_EQ(mServices.mTraces.size(), 1u);

  // A later attempt describes again.
  gDescription = EDescription::kNormal;
  EXPECT_EQ(ACFRegisterPlugin(&collection), AAX_SUCCESS);
  EXPECT_NE(collection, nullptr);
  EXPECT_EQ(ACFShutdown(), AAX_SUCCESS);
}

} // namespace

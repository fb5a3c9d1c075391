/*
 * Defines the module's C entry points. Startup installs the host services; registration builds the
 * effect collection once and keeps it; the class factory looks procedures up in that collection;
 * shutdown drops the collection and then the services.
 */
#include "aax/AAX_ModuleInterface.h"

#include "aax/AAX_CCollection.h"
#include "aax/AAX_CHostServices.h"
#include "aax/AAX_RegisterPlugin.h"
#include "aax/CACFUnknown.h"

#include <memory>

namespace
{

// The module's description between ACFRegisterPlugin and ACFShutdown [host main thread only].
std::unique_ptr<AAX_CCollection> sCollection;

} // namespace

extern "C" AAX_Result ACFStartup(AAX_IHostServices* hostServices)
{
  AAX_CHostServices::Set(hostServices);
  return AAX_SUCCESS;
}

extern "C" AAX_Result ACFRegisterPlugin(const AAX_CCollection** collection)
{
  if (!collection)
    return AAX_ERROR_NULL_OBJECT;
  // The collection is described only on the first call, and later calls hand back the same object.
  // A failed description is discarded, so the next call tries again.
  if (!sCollection)
  {
    auto described = std::make_unique<AAX_CCollection>();
    const AAX_Result result = AAXRegisterPlugin(described.get());
    if (result != AAX_SUCCESS)
    {
      *collection = nullptr;
      return result;
    }
    sCollection = std::move(described);
  }
  *collection = sCollection.get();
  return AAX_SUCCESS;
}

extern "C" AAX_Result ACFRegisterComponent() { return AAX_SUCCESS; }

extern "C" AAX_Result ACFGetClassFactory(const char* effectID, AAX_EProcPtrID procID, AAX_CProcPtr* proc)
{
  if (!proc)
    return AAX_ERROR_NULL_OBJECT;
  const AAX_CEffectDescriptor* effect = sCollection ? sCollection->FindEffect(effectID) : nullptr;
  *proc = effect ? effect->ProcPtr(procID) : nullptr;
  // A missing collection, an unknown effect and an unset procedure all end in a null proc and
  // AAX_ERROR_INVALID_ARGUMENT.
  return *proc ? AAX_SUCCESS : AAX_ERROR_INVALID_ARGUMENT;
}

extern "C" AAX_Result ACFCanUnloadNow(AAX_CBoolean* canUnload)
{
  // Unloading is allowed only while CACFUnknown counts no live objects.
  if (!canUnload)
    return AAX_ERROR_NULL_OBJECT;
  *canUnload = CACFUnknown::NumActiveObjects() == 0 ? 1 : 0;
  return AAX_SUCCESS;
}

extern "C" AAX_Result ACFShutdown()
{
  sCollection.reset();
  AAX_CHostServices::Set(nullptr);
  return AAX_SUCCESS;
}

extern "C" AAX_Result ACFGetSDKVersion(std::uint64_t* version)
{
  if (!version)
    return AAX_ERROR_NULL_OBJECT;
  *version = kAAX_SDKVersion;
  return AAX_SUCCESS;
}

#pragma once

#include "aax/AAX_IEffectDescriptor.h"

// The binary interface between a plug-in module and its host. The host loads the module (dlopen),
// resolves these seven entry points by name (dlsym) and calls them through the pointer types below.
// Host and module are built with the same compiler, so the C++ objects of this SDK (collection,
// descriptors, AAX_IEffectParameters) cross the boundary as they are.
//
// Order: ACFStartup, ACFRegisterPlugin, ACFRegisterComponent, then ACFGetClassFactory and instance
// creation as often as needed; every instance released; ACFCanUnloadNow; ACFShutdown; dlclose.
// Every entry point runs on the host's main thread unless its comment says otherwise, and answers
// AAX_ERROR_NULL_OBJECT for a null out-pointer.

class AAX_CCollection;
class AAX_IHostServices;

#define AAX_EXPORT __attribute__((visibility("default")))

extern "C"
{
  // [host main thread, once after dlopen, before any other entry point]
  // Installs the host's services (may be null: diagnostics are then dropped); valid until ACFShutdown.
  AAX_EXPORT AAX_Result ACFStartup(AAX_IHostServices* hostServices);
  using AAX_ACFStartupProc = AAX_Result (*)(AAX_IHostServices*);

  // [host main thread, once after ACFStartup]
  // Describes the module's effects (AAXRegisterPlugin). On success *collection is the description,
  // owned by the module and valid until ACFShutdown; on failure it is null and the description's
  // error is answered. A repeated call answers the same collection without describing again.
  AAX_EXPORT AAX_Result ACFRegisterPlugin(const AAX_CCollection** collection);
  using AAX_ACFRegisterPluginProc = AAX_Result (*)(const AAX_CCollection**);

  // [host main thread, after ACFRegisterPlugin]
  // Lets the module register components beyond its effects. This SDK has none: answers success.
  AAX_EXPORT AAX_Result ACFRegisterComponent();
  using AAX_ACFRegisterComponentProc = AAX_Result (*)();

  // [host main thread, after a successful ACFRegisterPlugin, any number of times]
  // The procedure that the effect with this identifier registered under procID (cast it to the type
  // the identifier names, e.g. AAX_CCreateEffectParametersProc). Unknown effect or procedure, or no
  // registration yet: *proc null and AAX_ERROR_INVALID_ARGUMENT.
  AAX_EXPORT AAX_Result ACFGetClassFactory(const char* effectID, AAX_EProcPtrID procID, AAX_CProcPtr* proc);
  using AAX_ACFGetClassFactoryProc = AAX_Result (*)(const char*, AAX_EProcPtrID, AAX_CProcPtr*);

  // [host main thread, any time]
  // *canUnload is 1 when no object the module made (instance, GUI) is still alive, else 0.
  AAX_EXPORT AAX_Result ACFCanUnloadNow(AAX_CBoolean* canUnload);
  using AAX_ACFCanUnloadNowProc = AAX_Result (*)(AAX_CBoolean*);

  // [host main thread, once, after every instance is released, before dlclose]
  // Frees the description (pointers from ACFRegisterPlugin and ACFGetClassFactory become invalid)
  // and forgets the host's services.
  AAX_EXPORT AAX_Result ACFShutdown();
  using AAX_ACFShutdownProc = AAX_Result (*)();

  // [any thread, any time] The SDK version the module was built with (kAAX_SDKVersion).
  AAX_EXPORT AAX_Result ACFGetSDKVersion(std::uint64_t* version);
  using AAX_ACFGetSDKVersionProc = AAX_Result (*)(std::uint64_t*);
}

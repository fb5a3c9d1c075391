#pragma once

#include "aax/AAX_ModuleInterface.h"
#include "host/HostServices.h"

#include <string>

class AAX_CCollection;

// One plug-in module as the host loads it: dlopen, the seven entry points resolved by name,
// ACFStartup and the registration of its effects. The destructor shuts the module down and unloads
// it (after every instance it made is released).
class PluginModule
{
public:
  PluginModule() = default;
  ~PluginModule();

  PluginModule(const PluginModule&) = delete;
  PluginModule& operator=(const PluginModule&) = delete;

  // The module built beside this program.
  static std::string DefaultPath();

  // Loads, starts and registers the module; on failure the error names the module and the step.
  bool Load(const std::string& path, std::string& error);

  // The module's description; valid while the module is loaded.
  const AAX_CCollection& Collection() const { return *mCollection; }

  // The procedure the effect registered under procID, through the module's class factory.
  AAX_CProcPtr ClassFactory(const std::string& effectID, AAX_EProcPtrID procID) const;

private:
  void Unload();

  std::string mPath;
  void* mHandle = nullptr;
  bool mStarted = false;
  HostServices mServices;
  const AAX_CCollection* mCollection = nullptr;
  AAX_ACFStartupProc mStartup = nullptr;
  AAX_ACFRegisterPluginProc mRegisterPlugin = nullptr;
  AAX_ACFRegisterComponentProc mRegisterComponent = nullptr;
  AAX_ACFGetClassFactoryProc mGetClassFactory = nullptr;
  AAX_ACFCanUnloadNowProc mCanUnloadNow = nullptr;
  AAX_ACFShutdownProc mShutdown = nullptr;
  AAX_ACFGetSDKVersionProc mGetSDKVersion = nullptr;
};

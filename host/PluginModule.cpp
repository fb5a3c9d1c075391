#include "host/PluginModule.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>

namespace
{

// Resolves one entry point by name into a procedure pointer of its type.
template <typename Proc>
bool Resolve(void* handle, const char* name, Proc& proc, std::string& missing)
{
  void* symbol = dlsym(handle, name);
  proc = reinterpret_cast<Proc>(symbol);
  if (!symbol)
    missing += missing.empty() ? name : std::string(", ") + name;
  return symbol != nullptr;
}

} // namespace

PluginModule::~PluginModule() { Unload(); }

std::string PluginModule::DefaultPath()
{
  char self[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", self, sizeof(self) - 1);
  std::string dir = ".";
  if (length > 0)
  {
    const std::string exe(self, static_cast<std::size_t>(length));
    const std::size_t slash = exe.rfind('/');
    if (slash != std::string::npos)
      dir = exe.substr(0, slash);
  }
  return dir + "/" + QUENDALE_DEFAULT_MODULE;
}

bool PluginModule::Load(const std::string& path, std::string& error)
{
  mPath = path;
  // A bare file name means the file in the current directory, not a search of the library path.
  const std::string openPath = path.find('/') == std::string::npos ? "./" + path : path;
  // The module stays mapped until the program ends, even after ACFShutdown and dlclose: libraries
  // it brings in keep process-wide state (the FFT library's plans) that must not be unmapped while
  // still referenced.
  mHandle = dlopen(openPath.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
  if (!mHandle)
  {
    const char* reason = dlerror();
    error = "cannot load module " + path + ": " + (reason ? reason : "unknown reason");
    return false;
  }

  std::string missing;
  Resolve(mHandle, "ACFStartup", mStartup, missing);
  Resolve(mHandle, "ACFRegisterPlugin", mRegisterPlugin, missing);
  Resolve(mHandle, "ACFRegisterComponent", mRegisterComponent, missing);
  Resolve(mHandle, "ACFGetClassFactory", mGetClassFactory, missing);
  Resolve(mHandle, "ACFCanUnloadNow", mCanUnloadNow, missing);
  Resolve(mHandle, "ACFShutdown", mShutdown, missing);
  Resolve(mHandle, "ACFGetSDKVersion", mGetSDKVersion, missing);
  if (!missing.empty())
  {
    error = "module " + path + " is not a plug-in module: it lacks " + missing;
    return false;
  }

  std::uint64_t version = 0;
  if (mGetSDKVersion(&version) != AAX_SUCCESS || (version >> 16) != (kAAX_SDKVersion >> 16))
  {
    error = "module " + path + " was built for another version of the plug-in interface";
    return false;
  }

  AAX_Result result = mStartup(&mServices);
  mStarted = result == AAX_SUCCESS;
  if (result == AAX_SUCCESS)
    result = mRegisterPlugin(&mCollection);
  if (result == AAX_SUCCESS)
    result = mRegisterComponent();
  if (result != AAX_SUCCESS || !mCollection)
  {
    error = "module " + path + " failed to register its effects (error " + std::to_string(result) + ")";
    if (!mServices.Reports().empty())
      error += ": " + mServices.Reports().back();
    return false;
  }
  return true;
}

AAX_CProcPtr PluginModule::ClassFactory(const std::string& effectID, AAX_EProcPtrID procID) const
{
  AAX_CProcPtr proc = nullptr;
  if (!mGetClassFactory || mGetClassFactory(effectID.c_str(), procID, &proc) != AAX_SUCCESS)
    return nullptr;
  return proc;
}

void PluginModule::Unload()
{
  if (!mHandle)
    return;
  AAX_CBoolean canUnload = 1;
  if (mCanUnloadNow)
    mCanUnloadNow(&canUnload);
  if (mStarted && mShutdown)
    mShutdown();
  // Code of a live object must stay mapped; a module that still has objects stays open.
  if (canUnload)
    dlclose(mHandle);
  mHandle = nullptr;
  mCollection = nullptr;
}

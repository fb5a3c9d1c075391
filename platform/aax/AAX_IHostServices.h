#pragma once

// What the host offers the module for diagnostics. Installed with ACFStartup (AAX_CHostServices)
// and valid until ACFShutdown. Called from any thread except the audio thread.
class AAX_IHostServices
{
public:
  virtual ~AAX_IHostServices() = default;

  // A condition the module expected to hold did not: its source text ("err == AAX_SUCCESS") and
  // where it was tested.
  virtual void HandleAssertFailure(const char* condition, const char* file, int line) = 0;
  // One line for the host's trace log.
  virtual void Trace(const char* text) = 0;
};

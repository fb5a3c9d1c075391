#pragma once

#include "aax/AAX_IHostServices.h"

// The module's access to the host's diagnostics. Without installed services every report is dropped.
// Not for the audio thread: a trace formats its text on the stack and calls the host.
class AAX_CHostServices
{
public:
  // Installs the host's services (null removes them) [host main thread, ACFStartup/ACFShutdown].
  static void Set(AAX_IHostServices* services);
  static AAX_IHostServices* Get();

  static void HandleAssertFailure(const char* condition, const char* file, int line);
  // printf-style; the text is cut at 1023 characters.
  static void Trace(const char* format, ...) __attribute__((format(printf, 1, 2)));
};

// Reports the condition's source text to the host when it does not hold; the code goes on either way.
#define AAX_ASSERT(condition)                                                                                \
  do                                                                                                         \
  {                                                                                                          \
    if (!(condition))                                                                                        \
      AAX_CHostServices::HandleAssertFailure(#condition, __FILE__, __LINE__);                                \
  } while (false)

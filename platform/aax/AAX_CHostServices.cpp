/*
 * Keeps the host's services in one process-wide atomic pointer and passes assertion reports and
 * formatted traces on to them; with no services installed, both are dropped without formatting
 * anything.
 */
#include "aax/AAX_CHostServices.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>

namespace
{

std::atomic<AAX_IHostServices*> sServices{nullptr};

} // namespace

void AAX_CHostServices::Set(AAX_IHostServices* services)
{
  sServices.store(services, std::memory_order_relaxed);
}

AAX_IHostServices* AAX_CHostServices::Get() { return sServices.load(std::memory_order_relaxed); }

void AAX_CHostServices::HandleAssertFailure(const char* condition, const char* file, int line)
{
  // A null condition or file is passed on as an empty string, so the host is never handed a null
  // text.
  if (AAX_IHostServices* services = Get())
    services->HandleAssertFailure(condition ? condition : "", file ? file : "", line);
}

void AAX_CHostServices::Trace(const char* format, ...)
{
  AAX_IHostServices* services = Get();
  if (!services || !format)
    return;
  char text[1024];
  va_list arguments;
  va_start(arguments, format);
  // vsnprintf stops at the buffer size and still ends the text with a terminator, so a longer
  // trace arrives cut rather than overrunning the stack buffer.
  std::vsnprintf(text, sizeof(text), format, arguments);
  va_end(arguments);
  services->Trace(text);
}

#pragma once

#include "aax/AAX_IHostServices.h"

#include <string>
#include <vector>

// The host's diagnostics as the module sees them: what the module reports is kept, in order, so
// that a failure can name it. Reports arrive on the host's main thread only (registration).
class HostServices : public AAX_IHostServices
{
public:
  void HandleAssertFailure(const char* condition, const char* file, int line) override;
  void Trace(const char* text) override;

  // Every report so far, one line each.
  const std::vector<std::string>& Reports() const { return mReports; }

private:
  std::vector<std::string> mReports;
};

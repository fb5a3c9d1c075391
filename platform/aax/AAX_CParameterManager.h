#pragma once

#include "aax/AAX_IParameter.h"

#include <memory>
#include <vector>

// The effect's host parameters in the order of registration (the host's parameter index).
// Parameters are added on the host's initialisation thread before the host's other calls and then
// live as long as the manager; lookups may run on any thread afterwards.
class AAX_CParameterManager
{
public:
  // Takes the parameter. One whose identifier is already registered (or null) is refused without a
  // message and destroyed; answers whether it was added.
  bool AddParameter(std::unique_ptr<AAX_IParameter> parameter);

  std::int32_t NumParameters() const { return static_cast<std::int32_t>(mParameters.size()); }
  // The parameter at the host index, or null outside 0 .. NumParameters() - 1.
  AAX_IParameter* GetParameter(std::int32_t index) const;
  // The parameter registered under the identifier, or null (also for a null identifier).
  AAX_IParameter* GetParameterByID(AAX_CParamID identifier) const;

private:
  std::vector<std::unique_ptr<AAX_IParameter>> mParameters;
};

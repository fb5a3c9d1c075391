/*
 * Holds the parameters in a vector in registration order. A lookup by identifier scans the whole
 * vector and compares strings, so each AddParameter costs one full scan to check for a duplicate.
 */
#include "aax/AAX_CParameterManager.h"

bool AAX_CParameterManager::AddParameter(std::unique_ptr<AAX_IParameter> parameter)
{
  if (!parameter || GetParameterByID(parameter->Identifier().c_str()))
    return false;
  mParameters.push_back(std::move(parameter));
  return true;
}

AAX_IParameter* AAX_CParameterManager::GetParameter(std::int32_t index) const
{
  // A negative index and one past the end both give null.
  if (index < 0 || index >= NumParameters())
    return nullptr;
  return mParameters[static_cast<std::size_t>(index)].get();
}

AAX_IParameter* AAX_CParameterManager::GetParameterByID(AAX_CParamID identifier) const
{
  if (!identifier)
    return nullptr;
  for (const auto& parameter : mParameters)
  {
    if (parameter->Identifier() == identifier)
      return parameter.get();
  }
  return nullptr;
}

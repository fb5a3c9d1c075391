/*
 * Wraps the product's GetEffectDescriptions so that a failure result or any escaping exception is
 * traced to the host's services instead of crossing the module boundary.
 */
#include "aax/AAX_RegisterPlugin.h"

#include "aax/AAX_CHostServices.h"

#include <exception>

AAX_Result AAXRegisterPlugin(AAX_ICollection* collection)
{
  if (!collection)
    return AAX_ERROR_NULL_OBJECT;
  try
  {
    const AAX_Result result = GetEffectDescriptions(collection);
    if (result != AAX_SUCCESS)
      AAX_CHostServices::Trace("AAXRegisterPlugin: GetEffectDescriptions failed with %d",
                               static_cast<int>(result));
    return result;
  }
  catch (const std::exception& exception)
  {
    AAX_CHostServices::Trace("AAXRegisterPlugin exception caught: %s", exception.what());
  }
  catch (...)
  {
    AAX_CHostServices::Trace("AAXRegisterPlugin exception caught: unknown");
  }
  // Only a caught exception reaches this line.
  return AAX_ERROR_UNKNOWN_EXCEPTION;
}

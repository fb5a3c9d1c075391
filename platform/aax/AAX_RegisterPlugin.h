#pragma once

#include "aax/AAX.h"

class AAX_ICollection;

// Defined by the plug-in product: describes its effects into the collection. Answers AAX_SUCCESS or
// the failure that ends the registration. [host main thread, once at load, before any instance]
AAX_Result GetEffectDescriptions(AAX_ICollection* collection);

// The module's registration: runs GetEffectDescriptions on the collection and answers its result.
// A non-zero result is traced to the host's services. An exception leaving the description is
// caught, traced ("AAXRegisterPlugin exception caught: <what>", or "... unknown" for one that is
// not a std::exception) and answered with AAX_ERROR_UNKNOWN_EXCEPTION. A null collection gives
// AAX_ERROR_NULL_OBJECT. [host main thread, called by ACFRegisterPlugin]
AAX_Result AAXRegisterPlugin(AAX_ICollection* collection);

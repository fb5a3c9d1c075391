/*
 * Gives the host's parameter calls a default implementation over the parameter manager. Queries by
 * identifier share one pattern through Query. Value changes take two paths:
 * UpdateParameterNormalizedValue applies a value from the host. SetParameterNormalizedValue, for
 * an automatable parameter while a controller is attached, only posts a request through the
 * controller. Initialize attaches the controller and runs EffectInit; Uninitialize detaches it.
 * The chunk methods report that no chunk is kept.
 */
#include "aax/AAX_CEffectParameters.h"

#include "aax/AAX_IController.h"
#include "aax/AAX_Numeric.h"

#include <cmath>
#include <cstring>

namespace
{

// The common shape of a query by identifier: a null out-pointer is refused; an unregistered
// identifier clears the answer and is refused; otherwise the answer is read from the parameter.
template <typename Out, typename Read>
AAX_Result Query(const AAX_CParameterManager& manager, AAX_CParamID identifier, Out* out, Read read)
{
  if (!out)
    return AAX_ERROR_NULL_OBJECT;
  const AAX_IParameter* parameter = manager.GetParameterByID(identifier);
  // The out-value is cleared first, so a caller that ignores the result reads a zero, empty or
  // default value, never a stale one.
  if (!parameter)
  {
    *out = Out{};
    return AAX_ERROR_INVALID_PARAMETER_ID;
  }
  *out = read(*parameter);
  return AAX_SUCCESS;
}

} // namespace

AAX_Result AAX_CEffectParameters::Initialize(AAX_IController* controller)
{
  if (!controller)
    return AAX_ERROR_NULL_OBJECT;
  // The pointer is stored atomically, but with relaxed order no other write is published with it.
  mController.store(controller, std::memory_order_relaxed);
  // EffectInit's result becomes Initialize's, and the controller is already in place when
  // EffectInit runs.
  return EffectInit();
}

AAX_Result AAX_CEffectParameters::Uninitialize()
{
  mController.store(nullptr, std::memory_order_relaxed);
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetNumberOfParameters(std::int32_t* numParameters) const
{
  if (!numParameters)
    return AAX_ERROR_NULL_OBJECT;
  *numParameters = mParameterManager.NumParameters();
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetParameterIDFromIndex(std::int32_t index, AAX_CString* identifier) const
{
  if (!identifier)
    return AAX_ERROR_NULL_OBJECT;
  // When the manager has no parameter at the index, the identifier is emptied and the call
  // refused.
  const AAX_IParameter* parameter = mParameterManager.GetParameter(index);
  if (!parameter)
  {
    identifier->clear();
    return AAX_ERROR_INVALID_PARAMETER_ID;
  }
  *identifier = parameter->Identifier();
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetMasterBypassParameter(AAX_CString* identifier) const
{
  // The answer is the fixed master-bypass identifier, whether or not such a parameter is
  // registered.
  if (!identifier)
    return AAX_ERROR_NULL_OBJECT;
  *identifier = kAAX_MasterBypassID;
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetParameterName(AAX_CParamID identifier, AAX_CString* name) const
{
  return Query(mParameterManager, identifier, name, [](const AAX_IParameter& p) { return p.Name(); });
}

AAX_Result AAX_CEffectParameters::GetParameterNameOfLength(AAX_CParamID identifier, AAX_CString* name,
                                                           std::int32_t maxLength) const
{
  return Query(mParameterManager, identifier, name,
               [maxLength](const AAX_IParameter& p) { return p.ShortenedName(maxLength); });
}

AAX_Result AAX_CEffectParameters::GetParameterValueString(AAX_CParamID identifier, AAX_CString* text,
                                                          std::int32_t maxLength) const
{
  return Query(mParameterManager, identifier, text,
               [maxLength](const AAX_IParameter& p) { return p.GetValueString(maxLength); });
}

AAX_Result AAX_CEffectParameters::GetParameterStringFromValue(AAX_CParamID identifier, double normalized,
                                                              AAX_CString* text, std::int32_t maxLength) const
{
  return Query(mParameterManager, identifier, text,
               [normalized, maxLength](const AAX_IParameter& p)
               { return p.GetStringFromNormalized(normalized, maxLength); });
}

AAX_Result AAX_CEffectParameters::GetParameterValueFromString(AAX_CParamID identifier, double* normalized,
                                                              const AAX_CString& text) const
{
  // Query's lambda can return only the value, so whether the text could be read is carried out
  // through this flag.
  bool readable = false;
  const AAX_Result result = Query(mParameterManager, identifier, normalized,
                                  [&](const AAX_IParameter& p)
                                  {
                                    double value = 0.0;
                                    readable = p.GetNormalizedFromString(text, &value);
                                    return value;
                                  });
  if (result != AAX_SUCCESS)
    return result;
  // For a known parameter whose text does not parse, *normalized still gets whatever the parse
  // left (0.0 when it wrote none), yet the call is refused.
  return readable ? AAX_SUCCESS : AAX_ERROR_INVALID_ARGUMENT;
}

AAX_Result AAX_CEffectParameters::GetParameterNumberOfSteps(AAX_CParamID identifier,
                                                            std::int32_t* numberOfSteps) const
{
  return Query(mParameterManager, identifier, numberOfSteps,
               [](const AAX_IParameter& p) { return p.GetNumberOfSteps(); });
}

AAX_Result AAX_CEffectParameters::GetParameterType(AAX_CParamID identifier, AAX_EParameterType* type) const
{
  return Query(mParameterManager, identifier, type, [](const AAX_IParameter& p) { return p.GetType(); });
}

AAX_Result AAX_CEffectParameters::GetParameterIsAutomatable(AAX_CParamID identifier,
                                                            AAX_CBoolean* automatable) const
{
  return Query(mParameterManager, identifier, automatable,
               [](const AAX_IParameter& p) { return AAX_CBoolean(p.IsAutomatable() ? 1 : 0); });
}

AAX_Result AAX_CEffectParameters::GetParameterDefaultNormalizedValue(AAX_CParamID identifier,
                                                                     double* normalized) const
{
  return Query(mParameterManager, identifier, normalized,
               [](const AAX_IParameter& p) { return p.GetNormalizedDefaultValue(); });
}

AAX_Result AAX_CEffectParameters::GetParameterNormalizedValue(AAX_CParamID identifier,
                                                              double* normalized) const
{
  return Query(mParameterManager, identifier, normalized,
               [](const AAX_IParameter& p) { return p.GetNormalizedValue(); });
}

AAX_Result AAX_CEffectParameters::UpdateParameterNormalizedValue(AAX_CParamID identifier, double normalized,
                                                                 AAX_EUpdateSource /*source*/)
{
  AAX_IParameter* parameter = mParameterManager.GetParameterByID(identifier);
  if (!parameter)
    return AAX_ERROR_INVALID_PARAMETER_ID;
  // Only an accepted value is marked changed and followed by CountChange; a refused one changes
  // nothing here.
  if (!parameter->SetNormalizedValue(normalized))
    return AAX_ERROR_INVALID_ARGUMENT;
  parameter->SetChanged(true);
  CountChange();
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::SetParameterNormalizedValue(AAX_CParamID identifier, double normalized)
{
  AAX_IParameter* parameter = mParameterManager.GetParameterByID(identifier);
  if (!parameter)
    return AAX_ERROR_INVALID_PARAMETER_ID;
  // NaN is refused before either path, so neither a posted request nor a stored value can carry
  // it.
  if (std::isnan(normalized))
    return AAX_ERROR_INVALID_ARGUMENT;
  AAX_IController* controller = Controller();
  // With a controller attached, an automatable parameter is not set here. The request is posted
  // and its result returned, and the stored value is left as it is.
  if (controller && parameter->IsAutomatable())
    return controller->PostSetValueRequest(identifier, AAX_ConstrainNormalized(normalized));
  // Without a controller, or for a parameter that is not automatable, the value is set directly
  // and the call succeeds.
  parameter->SetNormalizedValue(normalized);
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::TouchParameter(AAX_CParamID identifier)
{
  if (!mParameterManager.GetParameterByID(identifier))
    return AAX_ERROR_INVALID_PARAMETER_ID;
  AAX_IController* controller = Controller();
  // With no controller attached, a touch is accepted and nothing is posted; the identifier is
  // still checked first.
  return controller ? controller->PostTouchRequest(identifier) : AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::ReleaseParameter(AAX_CParamID identifier)
{
  if (!mParameterManager.GetParameterByID(identifier))
    return AAX_ERROR_INVALID_PARAMETER_ID;
  AAX_IController* controller = Controller();
  return controller ? controller->PostReleaseRequest(identifier) : AAX_SUCCESS;
}

// No chunks are kept: the count is 0, so every chunk index and identifier in the calls below is
// refused.
AAX_Result AAX_CEffectParameters::GetNumberOfChunks(std::int32_t* numChunks) const
{
  if (!numChunks)
    return AAX_ERROR_NULL_OBJECT;
  *numChunks = 0;
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetChunkIDFromIndex(std::int32_t /*index*/, AAX_CTypeID* chunkID) const
{
  if (!chunkID)
    return AAX_ERROR_NULL_OBJECT;
  *chunkID = 0;
  // The out-value is cleared even though any index is refused, because with 0 chunks none is
  // valid.
  return AAX_ERROR_INVALID_CHUNK_INDEX;
}

AAX_Result AAX_CEffectParameters::GetChunkSize(AAX_CTypeID /*chunkID*/, std::uint32_t* size) const
{
  if (!size)
    return AAX_ERROR_NULL_OBJECT;
  *size = 0;
  return AAX_ERROR_INVALID_CHUNK_ID;
}

AAX_Result AAX_CEffectParameters::GetChunk(AAX_CTypeID /*chunkID*/, AAX_SPlugInChunk* chunk) const
{
  // A null chunk is refused as such; any other chunk is refused as unknown, since none is kept.
  return chunk ? AAX_ERROR_INVALID_CHUNK_ID : AAX_ERROR_NULL_OBJECT;
}

AAX_Result AAX_CEffectParameters::SetChunk(AAX_CTypeID /*chunkID*/, const AAX_SPlugInChunk* chunk)
{
  return chunk ? AAX_ERROR_INVALID_CHUNK_ID : AAX_ERROR_NULL_OBJECT;
}

AAX_Result AAX_CEffectParameters::CompareActiveChunk(const AAX_SPlugInChunk* chunk,
                                                     AAX_CBoolean* isEqual) const
{
  // With no chunk state, any given chunk counts as equal to the active one.
  if (!chunk || !isEqual)
    return AAX_ERROR_NULL_OBJECT;
  *isEqual = 1;
  return AAX_SUCCESS;
}

// The counter is read atomically with relaxed order, so the read is ordered with nothing else.
AAX_Result AAX_CEffectParameters::GetNumberOfChanges(std::int32_t* numChanges) const
{
  if (!numChanges)
    return AAX_ERROR_NULL_OBJECT;
  *numChanges = mNumPlugInChanges.load(std::memory_order_relaxed);
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::ResetFieldData(AAX_CFieldIndex /*field*/, void* data,
                                                 std::uint32_t dataSize) const
{
  // A zero size succeeds before the null check, so null data with size 0 is accepted. The field
  // index plays no part.
  if (dataSize == 0)
    return AAX_SUCCESS;
  if (!data)
    return AAX_ERROR_NULL_OBJECT;
  // Every field's data is reset to all zero bytes.
  std::memset(data, 0, dataSize);
  return AAX_SUCCESS;
}

#pragma once

#include "aax/AAX_CParameterManager.h"
#include "aax/AAX_IEffectParameters.h"

#include <atomic>

// The SDK's default instance: a parameter manager answering the host's parameter calls, automation
// posted to the controller, a change counter, no chunks, and zero-filled private data. A framework
// derives from it, registers its parameters in EffectInit and overrides the calls it extends
// (chunks, UpdateParameterNormalizedValue, ResetFieldData ...).
class AAX_CEffectParameters : public AAX_IEffectParameters
{
public:
  AAX_CEffectParameters() = default;

  // Null controller: AAX_ERROR_NULL_OBJECT. Otherwise keeps it and answers EffectInit().
  AAX_Result Initialize(AAX_IController* controller) override;
  AAX_Result Uninitialize() override;

  AAX_Result GetNumberOfParameters(std::int32_t* numParameters) const override;
  AAX_Result GetParameterIDFromIndex(std::int32_t index, AAX_CString* identifier) const override;
  // kAAX_MasterBypassID, whether or not a parameter is registered under it yet.
  AAX_Result GetMasterBypassParameter(AAX_CString* identifier) const override;
  AAX_Result GetParameterName(AAX_CParamID identifier, AAX_CString* name) const override;
  AAX_Result GetParameterNameOfLength(AAX_CParamID identifier, AAX_CString* name,
                                      std::int32_t maxLength) const override;
  AAX_Result GetParameterValueString(AAX_CParamID identifier, AAX_CString* text,
                                     std::int32_t maxLength) const override;
  AAX_Result GetParameterStringFromValue(AAX_CParamID identifier, double normalized, AAX_CString* text,
                                         std::int32_t maxLength) const override;
  AAX_Result GetParameterValueFromString(AAX_CParamID identifier, double* normalized,
                                         const AAX_CString& text) const override;
  AAX_Result GetParameterNumberOfSteps(AAX_CParamID identifier, std::int32_t* numberOfSteps) const override;
  AAX_Result GetParameterType(AAX_CParamID identifier, AAX_EParameterType* type) const override;
  AAX_Result GetParameterIsAutomatable(AAX_CParamID identifier, AAX_CBoolean* automatable) const override;
  AAX_Result GetParameterDefaultNormalizedValue(AAX_CParamID identifier, double* normalized) const override;
  AAX_Result GetParameterNormalizedValue(AAX_CParamID identifier, double* normalized) const override;

  // Stores n in the parameter, marks the parameter changed for the render side (IsChanged), counts
  // one change and answers success.
  AAX_Result UpdateParameterNormalizedValue(AAX_CParamID identifier, double normalized,
                                            AAX_EUpdateSource source) override;
  // An automatable parameter of an initialised instance: the value (constrained to [0, 1]) is posted
  // to the controller and the controller's answer returned; the value changes when the host echoes
  // it. Otherwise (no controller, or not automatable) the parameter stores it at once.
  // Not-a-number: AAX_ERROR_INVALID_ARGUMENT, nothing posted.
  AAX_Result SetParameterNormalizedValue(AAX_CParamID identifier, double normalized) override;
  // Posted to the controller; without a controller nothing is posted and the answer is success.
  AAX_Result TouchParameter(AAX_CParamID identifier) override;
  AAX_Result ReleaseParameter(AAX_CParamID identifier) override;

  // No chunks: count 0, every chunk index and identifier refused, any record compares equal.
  AAX_Result GetNumberOfChunks(std::int32_t* numChunks) const override;
  AAX_Result GetChunkIDFromIndex(std::int32_t index, AAX_CTypeID* chunkID) const override;
  AAX_Result GetChunkSize(AAX_CTypeID chunkID, std::uint32_t* size) const override;
  AAX_Result GetChunk(AAX_CTypeID chunkID, AAX_SPlugInChunk* chunk) const override;
  AAX_Result SetChunk(AAX_CTypeID chunkID, const AAX_SPlugInChunk* chunk) override;
  AAX_Result CompareActiveChunk(const AAX_SPlugInChunk* chunk, AAX_CBoolean* isEqual) const override;
  AAX_Result GetNumberOfChanges(std::int32_t* numChanges) const override;

  // Zero-fills the block (null data with a size above 0: AAX_ERROR_NULL_OBJECT).
  AAX_Result ResetFieldData(AAX_CFieldIndex field, void* data, std::uint32_t dataSize) const override;

  // Read access to the registered parameters (host index order).
  const AAX_CParameterManager& ParameterManager() const { return mParameterManager; }

protected:
  ~AAX_CEffectParameters() override = default;

  // Called by Initialize once the controller is kept: the framework registers its parameters here.
  virtual AAX_Result EffectInit() { return AAX_SUCCESS; }

  // The host's controller between Initialize and Uninitialize, else null.
  AAX_IController* Controller() const { return mController.load(std::memory_order_relaxed); }
  // Counts one change for GetNumberOfChanges (a restored chunk, for example).
  void CountChange() { mNumPlugInChanges.fetch_add(1, std::memory_order_relaxed); }

  AAX_CParameterManager mParameterManager;

private:
  std::atomic<AAX_IController*> mController{nullptr};
  std::atomic<std::int32_t> mNumPlugInChanges{0};
};

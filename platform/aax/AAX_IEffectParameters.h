#pragma once

#include "aax/AAX_Enums.h"
#include "aax/AAX_SPlugInChunk.h"
#include "aax/CACFUnknown.h"

class AAX_IController;

// One plug-in instance as the host drives it: parameters, saved state and render-context data.
// Made by the effect's create procedure (AAX_eProcPtrID_Create_EffectParameters) with one reference;
// the host releases it (CACFUnknown::Release) after Uninitialize.
//
// Threads: the host makes these calls on its own threads, never the audio thread, and may use
// several; the instance takes no lock against its render procedure.
// Common answers: a null out-pointer gives AAX_ERROR_NULL_OBJECT; an identifier under which no
// parameter is registered (or a null one) gives AAX_ERROR_INVALID_PARAMETER_ID.
class AAX_IEffectParameters : public CACFUnknown
{
public:
  // [host thread, once, before every other call] The instance keeps the controller until
  // Uninitialize and registers its parameters.
  virtual AAX_Result Initialize(AAX_IController* controller) = 0;
  // [host thread, once, last call before the release] Forgets the controller.
  virtual AAX_Result Uninitialize() = 0;

  // Parameters, by host index (the order of registration) and by identifier.
  virtual AAX_Result GetNumberOfParameters(std::int32_t* numParameters) const = 0;
  virtual AAX_Result GetParameterIDFromIndex(std::int32_t index, AAX_CString* identifier) const = 0;
  virtual AAX_Result GetMasterBypassParameter(AAX_CString* identifier) const = 0;
  // The name queries answer "" with AAX_ERROR_INVALID_PARAMETER_ID.
  virtual AAX_Result GetParameterName(AAX_CParamID identifier, AAX_CString* name) const = 0;
  // The full name when it fits maxLength characters, else its first maxLength; "" below 1.
  virtual AAX_Result GetParameterNameOfLength(AAX_CParamID identifier, AAX_CString* name,
                                              std::int32_t maxLength) const = 0;
  // Text of the current value for a field of maxLength characters.
  virtual AAX_Result GetParameterValueString(AAX_CParamID identifier, AAX_CString* text,
                                             std::int32_t maxLength) const = 0;
  // Text of the real value of a normalised value.
  virtual AAX_Result GetParameterStringFromValue(AAX_CParamID identifier, double normalized,
                                                 AAX_CString* text, std::int32_t maxLength) const = 0;
  // Normalised value of typed text; unreadable text gives 0 and AAX_ERROR_INVALID_ARGUMENT.
  virtual AAX_Result GetParameterValueFromString(AAX_CParamID identifier, double* normalized,
                                                 const AAX_CString& text) const = 0;
  virtual AAX_Result GetParameterNumberOfSteps(AAX_CParamID identifier,
                                               std::int32_t* numberOfSteps) const = 0;
  virtual AAX_Result GetParameterType(AAX_CParamID identifier, AAX_EParameterType* type) const = 0;
  virtual AAX_Result GetParameterIsAutomatable(AAX_CParamID identifier, AAX_CBoolean* automatable) const = 0;
  virtual AAX_Result GetParameterDefaultNormalizedValue(AAX_CParamID identifier,
                                                        double* normalized) const = 0;
  virtual AAX_Result GetParameterNormalizedValue(AAX_CParamID identifier, double* normalized) const = 0;

  // [host thread] The host sets the parameter (automation, control surface, or the echo of a
  // posted request). A not-a-number value gives AAX_ERROR_INVALID_ARGUMENT and changes nothing.
  virtual AAX_Result UpdateParameterNormalizedValue(AAX_CParamID identifier, double normalized,
                                                    AAX_EUpdateSource source) = 0;
  // [plug-in side: user-interface or host thread] The plug-in asks the host to set the parameter
  // (posted to the controller; the host echoes it through UpdateParameterNormalizedValue).
  virtual AAX_Result SetParameterNormalizedValue(AAX_CParamID identifier, double normalized) = 0;
  // [plug-in side] A gesture on the parameter begins / ends; posted to the controller.
  virtual AAX_Result TouchParameter(AAX_CParamID identifier) = 0;
  virtual AAX_Result ReleaseParameter(AAX_CParamID identifier) = 0;

  // Saved state: the host asks for the chunks, saves them with its project and gives them back.
  virtual AAX_Result GetNumberOfChunks(std::int32_t* numChunks) const = 0;
  // An index outside 0 .. count - 1 gives identifier 0 and AAX_ERROR_INVALID_CHUNK_INDEX.
  virtual AAX_Result GetChunkIDFromIndex(std::int32_t index, AAX_CTypeID* chunkID) const = 0;
  // Bytes of data of the chunk; an identifier the instance keeps no chunk under gives size 0 and
  // AAX_ERROR_INVALID_CHUNK_ID (as do GetChunk and SetChunk, which then change nothing).
  virtual AAX_Result GetChunkSize(AAX_CTypeID chunkID, std::uint32_t* size) const = 0;
  // Writes mSize and the data of a record the host allocated with room for GetChunkSize bytes.
  virtual AAX_Result GetChunk(AAX_CTypeID chunkID, AAX_SPlugInChunk* chunk) const = 0;
  virtual AAX_Result SetChunk(AAX_CTypeID chunkID, const AAX_SPlugInChunk* chunk) = 0;
  // Whether the record holds the instance's current state.
  virtual AAX_Result CompareActiveChunk(const AAX_SPlugInChunk* chunk, AAX_CBoolean* isEqual) const = 0;
  // Count of the instance's changes (host updates, restored chunks), 32-bit, wrapping.
  virtual AAX_Result GetNumberOfChanges(std::int32_t* numChanges) const = 0;

  // [host thread, before the first render and whenever the host reallocates] Hands the instance the
  // private-data block of a context field (AAX_IComponentDescriptor::AddPrivateData) to fill.
  virtual AAX_Result ResetFieldData(AAX_CFieldIndex field, void* data, std::uint32_t dataSize) const = 0;
};

#pragma once

#include "aax/AAX_Enums.h"

class AAX_IPropertyMap;

// Native render procedure: renders every instance context in [instancesBegin, instancesEnd).
// [host audio thread] Each context is the host-built array of field pointers (see AAX_CFieldIndex).
using AAX_CProcessProc = void (*)(void* const instancesBegin[], const void* instancesEnd);
// Optional, called with one instance context when the host adds or removes an instance.
using AAX_CInstanceInitProc = AAX_Result (*)(const void* instanceContext,
                                             AAX_EComponentInstanceInitAction action);
// Optional, called now and then on a host background thread.
using AAX_CBackgroundProc = AAX_Result (*)();

// One processing component of an effect: the fields of its render context, its properties and its
// render procedure. Made by AAX_IEffectDescriptor::NewComponentDescriptor, written during
// description only [host main thread, inside GetEffectDescriptions].
//
// Every Add call names a field index not used before (else AAX_ERROR_INVALID_ARGUMENT, as for a
// negative index or size).
class AAX_IComponentDescriptor
{
public:
  virtual ~AAX_IComponentDescriptor() = default;

  virtual AAX_Result AddAudioIn(AAX_CFieldIndex field) = 0;
  virtual AAX_Result AddAudioOut(AAX_CFieldIndex field) = 0;
  virtual AAX_Result AddAudioBufferLength(AAX_CFieldIndex field) = 0;
  virtual AAX_Result AddClock(AAX_CFieldIndex field) = 0;
  // A side-chain input, mono.
  virtual AAX_Result AddSideChainIn(AAX_CFieldIndex field) = 0;
  // An auxiliary output of the given stem format, shown to the host under name (may be null: "").
  virtual AAX_Result AddAuxOutputStem(AAX_CFieldIndex field, AAX_EStemFormat stemFormat,
                                      const char* name) = 0;
  // A transport or MIDI node; name and channel mask are shown to the host (name may be null: "").
  virtual AAX_Result AddMIDINode(AAX_CFieldIndex field, AAX_EMIDINodeType type, const char* name,
                                 std::uint32_t channelMask) = 0;
  // A block of dataSize bytes that the host allocates per instance and hands to the plug-in through
  // AAX_IEffectParameters::ResetFieldData before the first render.
  virtual AAX_Result AddPrivateData(AAX_CFieldIndex field, std::int32_t dataSize) = 0;
  // A packet of packetSize bytes that the host allocates per instance, zeroed.
  virtual AAX_Result AddDataInPort(AAX_CFieldIndex field, std::int32_t packetSize) = 0;
  // One float tap per meter identifier; meterIDs may be null only when meterCount is 0.
  virtual AAX_Result AddMeters(AAX_CFieldIndex field, const AAX_CTypeID* meterIDs,
                               std::int32_t meterCount) = 0;

  // The render procedure with the component's properties (copied: the map may be changed or
  // dropped afterwards). proc and properties must not be null (AAX_ERROR_NULL_OBJECT); the two
  // other procedures may. One render procedure per component: a second is refused.
  virtual AAX_Result AddProcessProc_Native(AAX_CProcessProc proc, const AAX_IPropertyMap* properties,
                                           AAX_CInstanceInitProc instanceInitProc,
                                           AAX_CBackgroundProc backgroundProc) = 0;
};

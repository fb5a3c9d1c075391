#pragma once

#include "aax/AAX_IEffectGUI.h"
#include "aax/AAX_IEffectParameters.h"
#include "aax/AAX_VController.h"
#include "iplug/AAX_CEffectGUI_IPLUG.h"
#include "iplug/IPlugAAX.h"

#include <cstdint>
#include <string>
#include <vector>

// One instance as a host holds it: made by the effect's create procedure (or handed in), initialised
// with a controller, and released at the end. Requests the instance posts stay queued until the test
// takes or echoes them.
class HostRig
{
public:
  // The product's instance, through the registered create procedure.
  explicit HostRig(double sampleRate = 44100.0, AAX_EStemFormat stem = AAX_eStemFormat_Stereo);
  // Takes over an instance with one reference (a test plug-in) and starts its timer.
  HostRig(AAX_IEffectParameters* effect, double sampleRate, AAX_EStemFormat stem);
  ~HostRig();

  HostRig(const HostRig&) = delete;
  HostRig& operator=(const HostRig&) = delete;

  AAX_IEffectParameters& Effect() { return *mEffect; }
  // What the initialisation answered.
  AAX_Result InitResult() const { return mInitResult; }
  AAX_VController& Controller() { return mController; }
  iplug::IPlugAAX& Plug();

  std::string MasterBypassID() const;
  std::string Text(const std::string& identifier, std::int32_t maxLength = 32) const;
  double Normalized(const std::string& identifier) const;
  // Real values of the plug-in's parameters, in index order.
  std::vector<double> Values();
  std::int32_t Changes() const;

  // The data of the saved chunk.
  std::vector<unsigned char> Save() const;
  // Restores chunk data (the record's size field is the data's size).
  AAX_Result Restore(const std::vector<unsigned char>& data);

private:
  AAX_VController mController;
  AAX_IEffectParameters* mEffect;
  AAX_Result mInitResult = AAX_SUCCESS;
};

// A GUI object released at the end of the scope, as a host releases it.
struct GuiHandle
{
  AAX_IEffectGUI* mGui = iplug::AAX_CEffectGUI_IPLUG::Create();
  ~GuiHandle()
  {
    mGui->Uninitialize();
    mGui->Release();
  }
  AAX_IEffectGUI* operator->() { return mGui; }
};

// One tick of every user-interface timer, as a host's user-interface loop gives them; each call is
// a timer period later than the one before. [the test's user-interface thread]
void TickTimers();

// Chunk data holding the values as little-endian 64-bit floats in order.
std::vector<unsigned char> ChunkData(const std::vector<double>& values);

// The fifteen defaults in index order.
std::vector<double> DefaultValues();

inline constexpr AAX_CTypeID kStateChunkID = AAX_FourCharCode("Qndl");

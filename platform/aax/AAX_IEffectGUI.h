#pragma once

#include "aax/AAX.h"
#include "aax/CACFUnknown.h"

class AAX_IEffectParameters;

// The user interface of one plug-in instance as the host drives it. Made by the effect's GUI create
// procedure (AAX_eProcPtrID_Create_EffectGUI) with one reference; the host releases it after
// Uninitialize. Every call runs on the host's user-interface thread.
class AAX_IEffectGUI : public CACFUnknown
{
public:
  // [once, first] Connects the GUI to its instance, which outlives it.
  virtual AAX_Result Initialize(AAX_IEffectParameters* effectParameters) = 0;
  // [once, last] Closes the view if it is open and forgets the instance.
  virtual AAX_Result Uninitialize() = 0;
  // Opens the plug-in's view inside the host's native window (null: a window of its own).
  virtual AAX_Result CreateViewContainer(void* nativeParent) = 0;
  // Closes the view.
  virtual AAX_Result DeleteViewContainer() = 0;
  // The view's size in points.
  virtual AAX_Result GetViewSize(float* width, float* height) const = 0;
  // [regularly, about every 10 to 20 ms] Lets the plug-in run its user-interface timers.
  virtual AAX_Result TimerWakeup() = 0;
};

// AAX_eProcPtrID_Create_EffectGUI: makes one new GUI, reference count 1, or null.
using AAX_CCreateEffectGUIProc = AAX_IEffectGUI* (*)();

#pragma once

#include "aax/AAX_IEffectGUI.h"

namespace iplug
{

class IPlugAAX;

// The framework's GUI object: connects the host's view to the plug-in's editor (in an X11 window or
// off the screen) and services the plug-in's user-interface timers when the host wakes it.
// [host user-interface thread]
class AAX_CEffectGUI_IPLUG : public AAX_IEffectGUI
{
public:
  // The effect's GUI create procedure.
  static AAX_IEffectGUI* Create();

  AAX_Result Initialize(AAX_IEffectParameters* effectParameters) override;
  AAX_Result Uninitialize() override;
  AAX_Result CreateViewContainer(const AAX_SViewContainer* container) override;
  AAX_Result DeleteViewContainer() override;
  AAX_Result GetViewSize(float* width, float* height) const override;
  AAX_Result GetViewScale(float* scale) const override;
  AAX_Result TimerWakeup() override;
  AAX_Result DrawOffscreen(const AAX_SOffscreenImage* image) override;
  AAX_Result GetViewCloseRequested(AAX_CBoolean* requested) const override;

private:
  IPlugAAX* mPlug = nullptr;
};

} // namespace iplug

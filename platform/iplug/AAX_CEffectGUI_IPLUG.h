#pragma once

#include "aax/AAX_IEffectGUI.h"

namespace iplug
{

class IPlugAAX;

// The framework's GUI object: connects the host's view to the plug-in's editor and services the
// plug-in's user-interface timers when the host wakes it. [host user-interface thread]
class AAX_CEffectGUI_IPLUG : public AAX_IEffectGUI
{
public:
  // The effect's GUI create procedure.
  static AAX_IEffectGUI* Create();

  AAX_Result Initialize(AAX_IEffectParameters* effectParameters) override;
  AAX_Result Uninitialize() override;
  AAX_Result CreateViewContainer(void* nativeParent) override;
  AAX_Result DeleteViewContainer() override;
  AAX_Result GetViewSize(float* width, float* height) const override;
  AAX_Result TimerWakeup() override;

private:
  IPlugAAX* mPlug = nullptr;
};

} // namespace iplug

#include "iplug/AAX_CEffectGUI_IPLUG.h"

#include "igraphics/IGraphics.h"
#include "iplug/IPlugAAX.h"
#include "iplug/Timer.h"

namespace iplug
{

AAX_IEffectGUI* AAX_CEffectGUI_IPLUG::Create() { return new AAX_CEffectGUI_IPLUG(); }

AAX_Result AAX_CEffectGUI_IPLUG::Initialize(AAX_IEffectParameters* effectParameters)
{
  mPlug = dynamic_cast<IPlugAAX*>(effectParameters);
  return mPlug ? AAX_SUCCESS : AAX_ERROR_NULL_OBJECT;
}

AAX_Result AAX_CEffectGUI_IPLUG::Uninitialize()
{
  DeleteViewContainer();
  mPlug = nullptr;
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectGUI_IPLUG::CreateViewContainer(void* nativeParent)
{
  return mPlug && mPlug->OpenWindow(nativeParent) ? AAX_SUCCESS : AAX_ERROR_NULL_OBJECT;
}

AAX_Result AAX_CEffectGUI_IPLUG::DeleteViewContainer()
{
  if (mPlug)
    mPlug->CloseWindow();
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectGUI_IPLUG::GetViewSize(float* width, float* height) const
{
  if (!width || !height || !mPlug)
    return AAX_ERROR_NULL_OBJECT;
  // The open editor's window size (it follows the corner handle), else the configured size.
  const igraphics::IGraphics* graphics = mPlug->GetUI();
  *width = static_cast<float>(graphics ? graphics->WindowWidth() : mPlug->GetEditorWidth());
  *height = static_cast<float>(graphics ? graphics->WindowHeight() : mPlug->GetEditorHeight());
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectGUI_IPLUG::TimerWakeup()
{
  Timer::RunDue(Timer::Clock::now());
  return AAX_SUCCESS;
}

} // namespace iplug

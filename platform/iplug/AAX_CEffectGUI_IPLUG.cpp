/*
 * Adapts the host's GUI calls to the plug-in object found in Initialize. Creating a view opens its
 * editor in an X11 window or offscreen; sizes and scale come from the open editor when there is
 * one; host wakeups drive the timers; and DrawOffscreen copies the headless editor's rendered
 * image into the host's buffer. Every call after Initialize depends on mPlug, which Uninitialize
 * clears after closing the view.
 */
#include "iplug/AAX_CEffectGUI_IPLUG.h"

#include "igraphics/IGraphicsHeadless.h"
#include "iplug/IPlugAAX.h"
#include "iplug/Timer.h"

#include <algorithm>
#include <cstring>

namespace iplug
{

AAX_IEffectGUI* AAX_CEffectGUI_IPLUG::Create() { return new AAX_CEffectGUI_IPLUG(); }

AAX_Result AAX_CEffectGUI_IPLUG::Initialize(AAX_IEffectParameters* effectParameters)
{
  // Any parameters object that is not an IPlugAAX leaves mPlug null and fails here.
  mPlug = dynamic_cast<IPlugAAX*>(effectParameters);
  return mPlug ? AAX_SUCCESS : AAX_ERROR_NULL_OBJECT;
}

AAX_Result AAX_CEffectGUI_IPLUG::Uninitialize()
{
  // The view is closed before mPlug is dropped, since DeleteViewContainer reaches the editor
  // through mPlug.
  DeleteViewContainer();
  mPlug = nullptr;
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectGUI_IPLUG::CreateViewContainer(const AAX_SViewContainer* container)
{
  if (!container || !mPlug)
    return AAX_ERROR_NULL_OBJECT;
  switch (container->mType)
  {
  case AAX_eViewContainer_Type_X11Window:
    // A failure to open the editor is reported as a null-object error; container types other than
    // these two are invalid arguments.
    return mPlug->OpenWindow(container->mNativeParent) ? AAX_SUCCESS : AAX_ERROR_NULL_OBJECT;
  case AAX_eViewContainer_Type_Offscreen:
    return mPlug->OpenOffscreen(container->mDrawScale) ? AAX_SUCCESS : AAX_ERROR_NULL_OBJECT;
  default:
    return AAX_ERROR_INVALID_ARGUMENT;
  }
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
  // An offscreen view: its image's size. A window: the open editor's size (it follows the corner
  // handle). No view: the configured size.
  const igraphics::IGraphics* graphics = mPlug->GetUI();
  if (const auto* offscreen = dynamic_cast<const igraphics::IGraphicsHeadless*>(graphics))
  {
    *width = static_cast<float>(offscreen->ImageWidth());
    *height = static_cast<float>(offscreen->ImageHeight());
    return AAX_SUCCESS;
  }
  *width = static_cast<float>(graphics ? graphics->WindowWidth() : mPlug->GetEditorWidth());
  *height = static_cast<float>(graphics ? graphics->WindowHeight() : mPlug->GetEditorHeight());
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectGUI_IPLUG::GetViewScale(float* scale) const
{
  if (!scale || !mPlug)
    return AAX_ERROR_NULL_OBJECT;
  const igraphics::IGraphics* graphics = mPlug->GetUI();
  *scale = graphics ? graphics->GetDrawScale() : 1.f;
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectGUI_IPLUG::TimerWakeup()
{
  Timer::RunDue(Timer::Clock::now());
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectGUI_IPLUG::DrawOffscreen(const AAX_SOffscreenImage* image)
{
  if (!image || !image->mPixels)
    return AAX_ERROR_NULL_OBJECT;
  // Stride is in bytes at four per pixel: a width of 100 needs a stride of at least 400.
  if (image->mWidth <= 0 || image->mHeight <= 0 || image->mStride / 4 < image->mWidth)
    return AAX_ERROR_INVALID_ARGUMENT;
  auto* offscreen = mPlug ? dynamic_cast<igraphics::IGraphicsHeadless*>(mPlug->GetUI()) : nullptr;
  if (!offscreen || !offscreen->Render())
    return AAX_ERROR_INVALID_ARGUMENT;

  // Only the overlap of the two images is copied: a host image of 200x100 and an editor image of
  // 150x120 give 150x100, and host columns 150 to 199 stay zero.
  const int width = std::min(image->mWidth, offscreen->ImageWidth());
  const int height = std::min(image->mHeight, offscreen->ImageHeight());
  for (int y = 0; y < image->mHeight; ++y)
  {
    unsigned char* row =
        image->mPixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(image->mStride);
    // Each host row is cleared over its pixel width first, so rows and columns outside the editor
    // image come out zero.
    std::memset(row, 0, static_cast<std::size_t>(image->mWidth) * 4);
    // The y < height test leaves host rows below the editor image blank.
    for (int x = 0; y < height && x < width; ++x)
    {
      const igraphics::IColor c = offscreen->GetPixel(x, y);
      unsigned char* p = row + static_cast<std::size_t>(x) * 4;
      // Bytes go out in R, G, B, A order.
      p[0] = static_cast<unsigned char>(c.R);
      p[1] = static_cast<unsigned char>(c.G);
      p[2] = static_cast<unsigned char>(c.B);
      p[3] = static_cast<unsigned char>(c.A);
    }
  }
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectGUI_IPLUG::GetViewCloseRequested(AAX_CBoolean* requested) const
{
  if (!requested)
    return AAX_ERROR_NULL_OBJECT;
  const igraphics::IGraphics* graphics = mPlug ? mPlug->GetUI() : nullptr;
  *requested = graphics && graphics->CloseRequested() ? 1 : 0;
  return AAX_SUCCESS;
}

} // namespace iplug

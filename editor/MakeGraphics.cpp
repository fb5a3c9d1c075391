#include "editor/EditorResources.h"
#include "igraphics/IGraphicsHeadless.h"
#include "igraphics/IGraphicsX11.h"
#include "iplug/IGEditorDelegate.h"

namespace iplug::igraphics
{

// This build's editor lives in an X11 window (or, when the host asks for it off the screen, in an
// image) and finds its pictures and font among the resources built into the module.
IGraphics* MakeGraphics(IGEditorDelegate& dlg, int w, int h, int fps, float scale)
{
  IGraphics* graphics = nullptr;
  if (dlg.OffscreenRequested())
    graphics = new IGraphicsHeadless(dlg, w, h, fps, scale);
  else
    graphics = new IGraphicsX11(dlg, w, h, fps, scale);
  graphics->SetResourceFinder(FindEditorResource);
  return graphics;
}

} // namespace iplug::igraphics

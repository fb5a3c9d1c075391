#include "editor/EditorResources.h"
#include "igraphics/IGraphicsX11.h"

namespace iplug::igraphics
{

// This build's editor lives in an X11 window and finds its pictures and font among the resources
// built into the module.
IGraphics* MakeGraphics(IGEditorDelegate& dlg, int w, int h, int fps, float scale)
{
  auto* graphics = new IGraphicsX11(dlg, w, h, fps, scale);
  graphics->SetResourceFinder(FindEditorResource);
  return graphics;
}

} // namespace iplug::igraphics

#pragma once

#include "igraphics/IBitmap.h"
#include "igraphics/ResourceLocator.h"

namespace iplug::igraphics
{
class IGraphics;
}

// The module's resources for the graphics layer's search: the editor's pictures and font as built
// into the module, found by file name and type without regard to case. [any thread]
iplug::igraphics::ResourceBytes FindEditorResource(const char* name, const char* type);

// Loads one of the editor's pictures through the context (its scale search and cache). When the
// picture cannot be found (the context reports it), an empty picture of the size the editor expects
// for that name stands in, so the layout keeps its geometry. [user-interface thread]
iplug::igraphics::IBitmap LoadEditorBitmap(iplug::igraphics::IGraphics& graphics, const char* name, int nStates);

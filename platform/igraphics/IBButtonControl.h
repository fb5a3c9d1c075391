#pragma once

#include "igraphics/IBitmapBase.h"
#include "igraphics/IButtonControlBase.h"

namespace iplug::igraphics
{

// A picture button: frame 1 at rest, the last frame while pressed (a one-frame picture always shows
// frame 1). Sized by one frame.
class IBButtonControl : public IButtonControlBase, public IBitmapBase
{
public:
  IBButtonControl(float x, float y, const IBitmap& bitmap, IActionFunction actionFunc = DefaultClickActionFunc);

  void Draw(IGraphics& g) override;
  void OnRescale() override;
};

} // namespace iplug::igraphics

#pragma once

#include "igraphics/IBitmap.h"

namespace iplug::igraphics
{

class IGraphics;

// The picture part of a picture control: holds the control's bitmap and fetches it again when the
// display scale changes.
class IBitmapBase
{
public:
  explicit IBitmapBase(const IBitmap& bitmap) : mBitmap(bitmap) {}

  const IBitmap& GetBitmap() const { return mBitmap; }
  // The same picture for the context's current display scale.
  void RescaleBitmap(IGraphics& g);

  // The frame (1 to nFrames) that shows a normalised value: evenly spaced, the midpoint between two
  // frames going to the upper one.
  static int FrameForValue(double value, int nFrames);

protected:
  IBitmap mBitmap;
};

} // namespace iplug::igraphics

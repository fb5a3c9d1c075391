/*
 * Fetches a control's picture again for the current display scale, and turns a normalised value
 * into a frame number.
 */
#include "igraphics/IBitmapBase.h"

#include "igraphics/IGraphics.h"

#include <algorithm>

namespace iplug::igraphics
{

void IBitmapBase::RescaleBitmap(IGraphics& g) { mBitmap = g.GetScaledBitmap(mBitmap); }

int IBitmapBase::FrameForValue(double value, int nFrames)
{
  const double v = std::clamp(value, 0.0, 1.0);
  // With five frames, 0.375 gives 1 + int(0.5 + 1.5) = 3.
  const int frame = 1 + static_cast<int>(0.5 + v * static_cast<double>(nFrames - 1));
  return std::clamp(frame, 1, std::max(nFrames, 1));
}

} // namespace iplug::igraphics

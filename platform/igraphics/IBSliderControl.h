#pragma once

#include "igraphics/IBitmapBase.h"
#include "igraphics/ISliderControlBase.h"

namespace iplug::igraphics
{

// A picture slider: a track picture centred in the control and a handle picture moving within it.
// Built from the top-left corner and the track length; the handle picture gives the control's
// width (vertical) or height (horizontal) and the handle size.
class IBSliderControl : public ISliderControlBase, public IBitmapBase
{
public:
  IBSliderControl(float x, float y, float trackLength, const IBitmap& handleBitmap, const IBitmap& trackBitmap,
                  int paramIdx = kNoParameter, EDirection direction = EDirection::Vertical, double gearing = 1.0);

  // Centres the track picture in the rectangle and makes it the handle's track.
  void OnResize() override;
  // Fetches the handle picture for the new display scale.
  void OnRescale() override;
  void Draw(IGraphics& g) override;

  // Where the handle is drawn for a value; a negative value stands for the current one.
  IRECT GetHandleBounds(double value = -1.0) const;
  const IBitmap& GetTrackBitmap() const { return mTrackBitmap; }
  // Where the track picture is drawn: one frame centred in the control's rectangle.
  IRECT GetTrackBitmapBounds() const;

protected:
  IBitmap mTrackBitmap;
};

} // namespace iplug::igraphics

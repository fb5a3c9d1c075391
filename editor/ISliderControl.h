#pragma once

#include "igraphics/IBSliderControl.h"

// The editor's picture slider: track and handle as the platform draws them, the parameter's value
// text under the track; an Alt press (Option on macOS) resets the parameter to its default and a drag
// then moves from the default; a press neither hides the pointer nor jumps to it; the release sends
// the value once more; a double-click opens the value prompt, over the whole control, and the value
// text is not drawn while it is open. Needs a bound parameter.
// [user-interface thread]
class ISliderControl : public iplug::igraphics::IBSliderControl
{
public:
  // The slider base's arguments, then the text style. The control's rectangle becomes the track
  // picture's size plus 18 units below it for the text; the text rectangle runs from 12 units above
  // that rectangle's bottom to 6 below it; the value prompt is enabled.
  ISliderControl(float x, float y, float trackLength, const iplug::igraphics::IBitmap& handleBitmap,
                 const iplug::igraphics::IBitmap& trackBitmap, int paramIdx, iplug::igraphics::EDirection direction,
                 double gearing, const iplug::igraphics::IText& text);

  void OnMouseDown(float x, float y, const iplug::igraphics::IMouseMod& mod) override;
  void OnMouseUp(float x, float y, const iplug::igraphics::IMouseMod& mod) override;
  void OnMouseDblClick(float x, float y, const iplug::igraphics::IMouseMod& mod) override;
  void Draw(iplug::igraphics::IGraphics& g) override;

  const iplug::igraphics::IRECT& GetTextRect() const { return mTextRect; }

private:
  iplug::igraphics::IRECT mTextRect; // where the value text is drawn
};

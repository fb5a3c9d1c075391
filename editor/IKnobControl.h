#pragma once

#include "igraphics/IBKnobControl.h"

// The editor's filmstrip knob: draws its frame at the top-left of its bounds and the parameter's
// value text under it ("-INF" at -96 or below); an Alt press (Option on macOS) resets the parameter to
// its default; a press neither hides the pointer nor changes the value otherwise; a double-click opens
// the value prompt; the pointer resting on it changes nothing. A drag moves the value from where it
// was before the press. Needs a bound parameter. [user-interface thread]
class IKnobControl : public iplug::igraphics::IBKnobControl
{
public:
  // Vertical drag, gearing 4; the text rectangle spans bounds from 12 units above its bottom to 5
  // below; the value prompt is enabled.
  IKnobControl(const iplug::igraphics::IRECT& bounds, const iplug::igraphics::IBitmap& bitmap, int paramIdx,
               const iplug::igraphics::IText& text);

  void OnMouseDown(float x, float y, const iplug::igraphics::IMouseMod& mod) override;
  void OnMouseDblClick(float x, float y, const iplug::igraphics::IMouseMod& mod) override;
  void OnMouseOver(float x, float y, const iplug::igraphics::IMouseMod& mod) override;
  void Draw(iplug::igraphics::IGraphics& g) override;

  const iplug::igraphics::IRECT& GetTextRect() const { return mTextRect; }
  const iplug::igraphics::IRECT& GetKnobRect() const { return mKnobRect; }

private:
  iplug::igraphics::IRECT mTextRect; // where the value text is drawn
  iplug::igraphics::IRECT mKnobRect; // where the picture frame is drawn
};

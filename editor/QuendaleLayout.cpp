// The editor's graphics factory and layout: every control at its place on the 520 x 300 point board.
#include "core/Quendale.h"
#include "core/QuendaleConfig.h"
#include "editor/EditorResources.h"
#include "editor/IKnobControl.h"
#include "editor/ISliderControl.h"
#include "igraphics/IBButtonControl.h"
#include "igraphics/IBSwitchControl.h"
#include "igraphics/IBitmapControl.h"
#include "igraphics/IGraphics.h"
#include "igraphics/ITextControl.h"
#include "igraphics/IVRadioButtonControl.h"

using namespace iplug::igraphics;

namespace
{
// One name serves both as the ID under which the font is loaded and as the font of every IText
// below, so the two must stay equal.
constexpr const char* kFontID = "Poppins-Medium";
// With kMaxDrawScale, the bounds given to SetScaleConstraints at the end of LayoutEditor, which
// keep corner-resizer scaling within them.
constexpr float kMinDrawScale = 0.67f;
constexpr float kMaxDrawScale = 1.5f;
constexpr float kResizerSize = 17.f;

// A knob picture's bounds at (x, y): one frame.
IRECT FrameAt(float x, float y, const IBitmap& bitmap)
{
  // IRECT takes left, top, right and bottom, so the rectangle is one frame's width and height from
  // (x, y): frames of 60 x 60 placed at (81, 115) give 81, 115 to 141, 175.
  return IRECT(x, y, x + static_cast<float>(bitmap.FW()), y + static_cast<float>(bitmap.FH()));
}
} // namespace

IGraphics* Quendale::MakeEditorGraphics()
{
  // The editor is sized from the plug-in's width, height and frame-rate constants, at a draw scale
  // of 1.
  return iplug::igraphics::MakeGraphics(*this, kPlugWidth, kPlugHeight, kPlugFPS, 1.f);
}

void Quendale::LayoutEditor(IGraphics* pGraphics)
{
  IGraphics& g = *pGraphics;
  // Bottom-aligned text that the knobs and the output slider are given for their values.
  const IText valueText(17.f, COLOR_WHITE, kFontID, EAlign::Center, EVAlign::Bottom, 0.f, DEFAULT_TEXTENTRY_BGCOLOR,
                        DEFAULT_TEXTENTRY_FGCOLOR);
  // Middle-aligned text for the four readouts, centred vertically in their short rectangles.
  const IText readoutText(17.f, COLOR_WHITE, kFontID, EAlign::Center, EVAlign::Middle, 0.f, DEFAULT_TEXTENTRY_BGCOLOR,
                          DEFAULT_TEXTENTRY_FGCOLOR);
  const IText groupLabelText(32.f, DEFAULT_TEXT_FGCOLOR, kFontID, EAlign::Near, EVAlign::Middle, 0.f,
                             DEFAULT_TEXTENTRY_BGCOLOR, DEFAULT_TEXTENTRY_FGCOLOR);
  const IText groupOptionText(17.f, DEFAULT_TEXT_FGCOLOR, kFontID, EAlign::Near, EVAlign::Middle, 0.f,
                              DEFAULT_TEXTENTRY_BGCOLOR, DEFAULT_TEXTENTRY_FGCOLOR);

  // The background is attached before any control, so every control is drawn over it.
  g.AttachBackground("Background.png");
  // The font is loaded before any control that uses kFontID is attached.
  g.LoadFont(kFontID, "Poppins-Medium.ttf");
  g.AttachCornerResizer(EUIResizerMode::Scale, false, COLOR_LIGHT_GRAY, COLOR_LIGHT_GRAY, COLOR_LIGHT_GRAY, kResizerSize);

  // Meters: the hold meters over the attenuation meters, 101 frames of 0.1 dB each.
  const IBitmap attnMeter = LoadEditorBitmap(g, "AttnMeter.png", 101);
  // No parameter drives these bitmaps, so their frame changes only through their control tags.
  g.AttachControl(new IBitmapControl(93.f, 29.f, attnMeter, kNoParameter, EBlend::Default), kCtrlTagAttnMeterL);
  g.AttachControl(new IBitmapControl(93.f, 65.f, attnMeter, kNoParameter, EBlend::Default), kCtrlTagAttnMeterR);
  const IBitmap peakMeter = LoadEditorBitmap(g, "PeakMeter.png", 101);
  // The peak meters share the attenuation meters' positions and are attached after them, so they
  // are drawn on top.
  g.AttachControl(new IBitmapControl(93.f, 29.f, peakMeter, kNoParameter, EBlend::Default), kCtrlTagPeakMeterL);
  g.AttachControl(new IBitmapControl(93.f, 65.f, peakMeter, kNoParameter, EBlend::Default), kCtrlTagPeakMeterR);

  // The button over the whole meter area resets the held values and the readouts.
  const IBitmap resetButton = LoadEditorBitmap(g, "PeakResetBtn.png", 1);
  // The pointer is kept in a member, and the click action given here is replaced on the next line.
  mPeakResetButton = new IBButtonControl(12.f, 25.f, resetButton, DefaultClickActionFunc);
  // The lambda captures this, so the button calls ResetMaxCapture on the plug-in that laid it out.
  mPeakResetButton->SetActionFunction([this](IControl*) { ResetMaxCapture(); });
  // AttachControl returns the control, which lets the tooltip be set in the same statement.
  g.AttachControl(mPeakResetButton)->SetTooltip("Click anywhere in meter area to reset Max capture");

  const IBitmap smallButton = LoadEditorBitmap(g, "SmallBtn.png", 2);
  // Each two-frame switch toggles the parameter named last, drawing one frame per state.
  g.AttachControl(new IBSwitchControl(37.f, 164.f, smallButton, kHPFIn));
  g.AttachControl(new IBSwitchControl(317.f, 164.f, smallButton, kISP));
  g.AttachControl(new IBSwitchControl(282.f, 234.f, smallButton, kGRComp));
  g.AttachControl(new IBSwitchControl(347.f, 234.f, smallButton, kDelta));

  // Knobs take their rectangle from FrameAt, so a knob's area is exactly one frame of its strip.
  const IBitmap smallKnob = LoadEditorBitmap(g, "SmallKnob.png", 100);
  g.AttachControl(new IKnobControl(FrameAt(22.f, 97.f, smallKnob), smallKnob, kHPFFreq, valueText));
  const IBitmap knob = LoadEditorBitmap(g, "Knob.png", 100);
  g.AttachControl(new IKnobControl(FrameAt(81.f, 115.f, knob), knob, kGain, valueText));
  g.AttachControl(new IKnobControl(FrameAt(223.f, 115.f, knob), knob, kRelease, valueText));
  const IBitmap revKnob = LoadEditorBitmap(g, "RevKnob.png", 100);
  // The ceiling knob uses its own strip, RevKnob.png, instead of Knob.png.
  g.AttachControl(new IKnobControl(FrameAt(152.f, 115.f, revKnob), revKnob, kCeiling, valueText));

  const IBitmap button = LoadEditorBitmap(g, "Btn.png", 2);
  g.AttachControl(new IBSwitchControl(426.f, 231.f, button, kBypass));
  const IBitmap x2Button = LoadEditorBitmap(g, "X2Btn.png", 2);
  g.AttachControl(new IBSwitchControl(132.f, 99.f, x2Button, kGainx2));
  g.AttachControl(new IBSwitchControl(202.f, 99.f, x2Button, kCeilingx2));
  const IBitmap abButton = LoadEditorBitmap(g, "ABBtn.png", 2);
  g.AttachControl(new IBSwitchControl(273.f, 99.f, abButton, kABRelease));

  const IBitmap sliderHandle = LoadEditorBitmap(g, "OutSlider.png", 1);
  const IBitmap sliderTrack = LoadEditorBitmap(g, "OutSliderBkg.png", 1);
  g.AttachControl(new ISliderControl(357.f, 88.f, 87.f, sliderHandle, sliderTrack, kOutFader, EDirection::Vertical, 0.9,
                                     valueText))
    ->SetTooltip("Alt/CMD + right click to set to 0.0dB");

  // The readouts start empty and are kept in members so their text can be set after layout; the
  // two max-capture readouts lie inside the reset button's area.
  mMaxCaptureTextL = new ITextControl(IRECT(27.f, 25.f, 57.f, 50.f), "", readoutText, DEFAULT_BGCOLOR, false);
  g.AttachControl(mMaxCaptureTextL);
  mMaxCaptureTextR = new ITextControl(IRECT(27.f, 57.f, 57.f, 82.f), "", readoutText, DEFAULT_BGCOLOR, false);
  g.AttachControl(mMaxCaptureTextR);
  // The x2 readouts get a dark gray background, unlike the max-capture ones.
  mGainx2Text = new ITextControl(IRECT(85.f, 172.f, 143.f, 189.f), "", readoutText, COLOR_DARK_GRAY, false);
  g.AttachControl(mGainx2Text);
  mCeilingx2Text = new ITextControl(IRECT(154.f, 172.f, 214.f, 189.f), "", readoutText, COLOR_DARK_GRAY, false);
  g.AttachControl(mCeilingx2Text);

  const IVColorSpec colors{COLOR_TRANSPARENT, COLOR_MID_GRAY,    COLOR_WHITE,      COLOR_GRAY,      COLOR_WHITE,
                           COLOR_TRANSPARENT, IColor(255, 150, 150, 150), DEFAULT_X2COLOR, DEFAULT_X3COLOR};
  const IVStyle groupStyle(true, false, true, true, true, false, 0.f, 1.f, 3.f, 1.f, 0.f, colors, groupLabelText,
                           groupOptionText);
  // The five labels give five buttons stacked vertically for kDither, in this order.
  g.AttachControl(new IVRadioButtonControl(IRECT(406.f, 104.f, 496.f, 182.f), kDither,
                                           {"Off", "16B Flat", "16B Shaped", "24B Flat", "24B Shaped"}, "", groupStyle,
                                           EVShape::Rectangle, EDirection::Vertical, 12.f));
  // Two buttons, Indep and X-Link, for kStLink, with the same style as the dither group.
  g.AttachControl(new IVRadioButtonControl(IRECT(296.f, 104.f, 350.f, 136.f), kStLink, {"Indep", "X-Link"}, "",
                                           groupStyle, EVShape::Rectangle, EDirection::Vertical, 12.f));

  // Limits the draw scale that the corner resizer attached above can reach.
  g.SetScaleConstraints(kMinDrawScale, kMaxDrawScale);
  g.EnableMouseOver(true);
  // Without this call, none of the tooltips set above would be shown.
  g.EnableTooltips(true);

  // The flag is set last, once every control and every stored pointer is in place.
  mLayoutDone = true;
}

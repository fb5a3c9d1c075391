#pragma once

#include <cairo.h>

// The colours of the editor's artwork, components 0 to 1, and the calls that set them.
struct Colour
{
  double r;
  double g;
  double b;
  double a = 1.0;

  constexpr Colour WithAlpha(double alpha) const { return {r, g, b, alpha}; }
};

inline void SetColour(cairo_t* cr, const Colour& c)
{
  cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

inline void AddStop(cairo_pattern_t* pattern, double offset, const Colour& c)
{
  cairo_pattern_add_color_stop_rgba(pattern, offset, c.r, c.g, c.b, c.a);
}

namespace palette
{
// Panel: a dark graphite face, lighter at the top.
constexpr Colour kPanelTop{0.165, 0.180, 0.200};
constexpr Colour kPanelBottom{0.105, 0.114, 0.129};
// Recessed areas: the meter window, meter wells, readout boxes, knob tracks, the fader slot.
constexpr Colour kWell{0.055, 0.061, 0.071};
constexpr Colour kWellDeep{0.031, 0.035, 0.043};
constexpr Colour kEdgeLight{1.0, 1.0, 1.0, 0.07};
constexpr Colour kEdgeDark{0.0, 0.0, 0.0, 0.55};
constexpr Colour kShadow{0.0, 0.0, 0.0, 0.45};
// Texts printed on the panel.
constexpr Colour kLabel{0.80, 0.82, 0.85};
constexpr Colour kCaption{0.52, 0.55, 0.60};
constexpr Colour kScale{0.46, 0.49, 0.54};
// The one accent colour: the lit state of switches and the value arc of the knobs.
constexpr Colour kAccent{0.98, 0.66, 0.23};
constexpr Colour kAccentDim{0.30, 0.22, 0.12};
// Bypass lights red, so that a bypassed limiter is not mistaken for an active one.
constexpr Colour kWarning{0.93, 0.30, 0.24};
// Raised parts: knob bodies, switch caps.
constexpr Colour kCapTop{0.30, 0.32, 0.36};
constexpr Colour kCapBottom{0.17, 0.18, 0.205};
constexpr Colour kPointer{0.95, 0.95, 0.95};
// The plates under the two radio groups, light because the groups print their options in black.
constexpr Colour kPlateTop{0.66, 0.68, 0.71};
constexpr Colour kPlateBottom{0.56, 0.58, 0.62};
// Gain-reduction meter bar, from 0 dB to 10 dB of reduction.
constexpr Colour kMeterLow{0.95, 0.80, 0.30};
constexpr Colour kMeterMid{0.97, 0.57, 0.20};
constexpr Colour kMeterHigh{0.91, 0.29, 0.21};
constexpr Colour kHoldMarker{1.0, 0.93, 0.78};
} // namespace palette

#include "Artwork.h"
#include "MeterScale.h"
#include "Palette.h"
#include "Shapes.h"

#include <algorithm>
#include <cmath>

// The gain-reduction meters. The attenuation meter is opaque and fills from the left, 0.1 dB per frame;
// the hold meter is drawn over it and shows only a marker where the held reduction ends; the reset
// button is drawn over all four meters and shows only a faint frame around the area it answers to.
namespace
{
constexpr double kBarTop = 2.0;
constexpr double kBarHeight = 7.0;
constexpr double kMarkerWidth = 1.6;
} // namespace

void DrawAttnMeter(Canvas& canvas, const Typeface&)
{
  const double w = canvas.FrameWidth();
  const double h = canvas.FrameHeight();
  canvas.DrawFrames([&](cairo_t* cr, int frame) {
    cairo_rectangle(cr, 0, 0, w, h);
    SetColour(cr, palette::kWellDeep);
    cairo_fill(cr);
    // Unlit bar with a faint line at every whole dB.
    cairo_rectangle(cr, 0, kBarTop, w, kBarHeight);
    SetColour(cr, Colour{0.075, 0.082, 0.094});
    cairo_fill(cr);
    for (int db = 1; db < meter_scale::kFullScaleDb; ++db)
    {
      cairo_rectangle(cr, meter_scale::XForDb(db) - 0.3, kBarTop, 0.6, kBarHeight);
      SetColour(cr, Colour{1, 1, 1, 0.06});
      cairo_fill(cr);
    }

    const double lit = meter_scale::XForDb(meter_scale::DbForFrame(frame));
    if (lit <= 0)
      return;
    // The colour belongs to the position, not to the frame: yellow at 0 dB to red at 10 dB.
    cairo_rectangle(cr, 0, kBarTop, lit, kBarHeight);
    cairo_pattern_t* bar = cairo_pattern_create_linear(0, 0, w, 0);
    AddStop(bar, 0, palette::kMeterLow);
    AddStop(bar, 0.55, palette::kMeterMid);
    AddStop(bar, 1, palette::kMeterHigh);
    cairo_set_source(cr, bar);
    cairo_fill(cr);
    cairo_pattern_destroy(bar);
    cairo_rectangle(cr, 0, kBarTop, lit, kBarHeight);
    shapes::FillVertical(cr, kBarTop, kBarHeight, Colour{1, 1, 1, 0.28}, Colour{0, 0, 0, 0.18});
    // Dark gaps at every whole dB give the bar its segments.
    for (int db = 1; db < meter_scale::kFullScaleDb && meter_scale::XForDb(db) < lit; ++db)
    {
      cairo_rectangle(cr, meter_scale::XForDb(db) - 0.35, kBarTop, 0.7, kBarHeight);
      SetColour(cr, palette::kWellDeep.WithAlpha(0.85));
      cairo_fill(cr);
    }
  });
}

void DrawPeakMeter(Canvas& canvas, const Typeface&)
{
  canvas.DrawFrames([&](cairo_t* cr, int frame) {
    if (frame == 0)
      return; // nothing held
    const double end = meter_scale::XForDb(meter_scale::DbForFrame(frame));
    const double left = std::max(0.0, end - kMarkerWidth);
    cairo_rectangle(cr, left - 0.8, kBarTop - 1.0, end - left + 1.6, kBarHeight + 2.0);
    SetColour(cr, palette::kHoldMarker.WithAlpha(0.22));
    cairo_fill(cr);
    cairo_rectangle(cr, left, kBarTop - 0.5, end - left, kBarHeight + 1.0);
    SetColour(cr, palette::kHoldMarker);
    cairo_fill(cr);
  });
}

void DrawPeakResetBtn(Canvas& canvas, const Typeface&)
{
  // The editor gives the button the picture's width cut to whole points, and the background's meter panel
  // that width: the frame follows the panel's edge, concentric with its corners.
  const double w = std::floor(canvas.FrameWidth());
  const double h = canvas.FrameHeight();
  canvas.DrawFrames([&](cairo_t* cr, int) {
    shapes::RoundedRectangle(cr, 0.75, 0.75, w - 1.5, h - 1.5, 3.75);
    SetColour(cr, Colour{1, 1, 1, 0.10});
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
  });
}

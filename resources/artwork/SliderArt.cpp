#include "Artwork.h"
#include "Palette.h"
#include "Shapes.h"

// The "Out Fader": a slot with tick marks as the track, and a fader cap as the handle. The editor moves
// the 15-point handle along the 78-point track, so the handle's centre runs between 7.5 and 70.5 points
// from the track's top; the slot and the ticks span that run.
namespace
{
constexpr double kRunTop = 7.5;
constexpr double kRunBottom = 70.5;
constexpr int kTicks = 9;
} // namespace

void DrawOutSliderBkg(Canvas& canvas, const Typeface&)
{
  const double w = canvas.FrameWidth();
  canvas.DrawFrames([&](cairo_t* cr, int) {
    const double cx = w / 2;
    for (int i = 0; i < kTicks; ++i)
    {
      const double y = kRunTop + (kRunBottom - kRunTop) * i / (kTicks - 1);
      const double length = i % 2 == 0 ? 6.0 : 3.5;
      cairo_rectangle(cr, cx - 8.5 - length, y - 0.4, length, 0.8);
      cairo_rectangle(cr, cx + 8.5, y - 0.4, length, 0.8);
      SetColour(cr, palette::kScale);
      cairo_fill(cr);
    }
    shapes::Recess(cr, cx - 2.5, kRunTop - 3.0, 5.0, kRunBottom - kRunTop + 6.0, 2.5, palette::kWellDeep);
  });
}

void DrawOutSlider(Canvas& canvas, const Typeface&)
{
  const double w = canvas.FrameWidth();
  const double h = canvas.FrameHeight();
  canvas.DrawFrames([&](cairo_t* cr, int) {
    const double capWidth = 28.0;
    const double left = (w - capWidth) / 2;
    shapes::RaisedCap(cr, left, 1.5, capWidth, h - 3.5, 2.5, Colour{0.80, 0.82, 0.85}, Colour{0.50, 0.52, 0.56});
    // Grip lines above and below a bright centre line that marks the value.
    for (double y : {4.5, 10.0})
    {
      cairo_rectangle(cr, left + 3.0, y, capWidth - 6.0, 0.6);
      SetColour(cr, Colour{0, 0, 0, 0.22});
      cairo_fill(cr);
    }
    cairo_rectangle(cr, left + 1.0, (h - 1.0) / 2 - 0.6, capWidth - 2.0, 1.2);
    SetColour(cr, palette::kWellDeep);
    cairo_fill(cr);
  });
}

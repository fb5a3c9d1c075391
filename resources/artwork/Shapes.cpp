/*
 * Draws reusable cairo pieces: a rounded-rectangle path, vertical gradient sources and fills, a
 * sunken recess, a raised cap with a shadow and highlight, and a round lamp. RoundedRectangle only
 * builds a path; the other routines build paths with it and then fill or stroke them, and each
 * fill or stroke consumes that path. The source and line width set here stay on the context after
 * return, so callers set their own colour before drawing.
 */
#include "Shapes.h"

#include <numbers>

namespace shapes
{
void RoundedRectangle(cairo_t* cr, double x, double y, double w, double h, double radius)
{
  constexpr double kPi = std::numbers::pi;
  // A new sub-path keeps the first arc from being joined by a line to an earlier current point;
  // the four corner arcs then run clockwise in cairo's y-down space from the top-right corner, and
  // cairo draws the straight sides between them.
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - radius, y + radius, radius, -kPi / 2, 0);
  cairo_arc(cr, x + w - radius, y + h - radius, radius, 0, kPi / 2);
  cairo_arc(cr, x + radius, y + h - radius, radius, kPi / 2, kPi);
  cairo_arc(cr, x + radius, y + radius, radius, kPi, 3 * kPi / 2);
  cairo_close_path(cr);
}

void SetVerticalGradient(cairo_t* cr, double top, double bottom, const Colour& topColour, const Colour& bottomColour)
{
  cairo_pattern_t* gradient = cairo_pattern_create_linear(0, top, 0, bottom);
  AddStop(gradient, 0, topColour);
  AddStop(gradient, 1, bottomColour);
  // PAD continues each end colour past its end, so a fill larger than the gradient's span gets
  // solid colour there, as Recess relies on.
  cairo_pattern_set_extend(gradient, CAIRO_EXTEND_PAD);
  cairo_set_source(cr, gradient); // the context keeps its own reference
  // This drops only this function's reference; the context's own reference keeps the pattern
  // alive.
  cairo_pattern_destroy(gradient);
}

void FillVertical(cairo_t* cr, double y, double h, const Colour& top, const Colour& bottom)
{
  SetVerticalGradient(cr, y, y + h, top, bottom);
  cairo_fill(cr);
}

void Recess(cairo_t* cr, double x, double y, double w, double h, double radius, const Colour& fill)
{
  // Light edge first, one point lower, so that only its bottom line shows below the recess.
  RoundedRectangle(cr, x, y + 0.5, w, h, radius);
  // This edge is drawn 0.5 points lower, so the fill at the next step covers all of it except a
  // thin sliver along the bottom.
  SetColour(cr, palette::kEdgeLight);
  cairo_fill(cr);
  RoundedRectangle(cr, x, y, w, h, radius);
  SetColour(cr, fill);
  // The path is preserved so cairo_clip confines the shadow to the recess; the save before the
  // clip lets the restore remove it again.
  cairo_fill_preserve(cr);
  cairo_save(cr);
  cairo_clip(cr);
  // Inner shadow: the top rim darkened and faded over the first two points.
  RoundedRectangle(cr, x, y, w, h, radius);
  // The shadow runs from kShadow at y to transparent at y + 2.5; PAD keeps everything below that
  // transparent, so filling the whole recess darkens only its top rim.
  FillVertical(cr, y, 2.5, palette::kShadow, palette::kShadow.WithAlpha(0));
  cairo_restore(cr);
  // Insetting by 0.25 keeps the 0.5-wide stroke entirely inside the outline that was filled.
  RoundedRectangle(cr, x + 0.25, y + 0.25, w - 0.5, h - 0.5, radius);
  SetColour(cr, palette::kEdgeDark.WithAlpha(0.35));
  cairo_set_line_width(cr, 0.5);
  cairo_stroke(cr);
}

void RaisedCap(cairo_t* cr, double x, double y, double w, double h, double radius, const Colour& top,
               const Colour& bottom)
{
  // There are three shadow layers, widest first, with spreads of 1.2, 0.8 and 0.4 points, each
  // shifted 0.8 down at alpha 0.16; where they overlap near the cap the alpha builds up, which
  // softens the edge.
  for (int i = 3; i >= 1; --i)
  {
    const double spread = 0.4 * i;
    RoundedRectangle(cr, x - spread, y - spread + 0.8, w + 2 * spread, h + 2 * spread, radius + spread);
    SetColour(cr, palette::kShadow.WithAlpha(0.16));
    cairo_fill(cr);
  }
  RoundedRectangle(cr, x, y, w, h, radius);
  FillVertical(cr, y, h, top, bottom);
  // Highlight on the top edge, outline all round.
  RoundedRectangle(cr, x + 0.5, y + 0.5, w - 1, h - 1, radius - 0.5);
  // White fades from alpha 0.22 at the top to nothing at half height, so only the upper part of
  // the stroked inset outline shows.
  SetVerticalGradient(cr, y, y + h / 2, Colour{1, 1, 1, 0.22}, Colour{1, 1, 1, 0.0});
  cairo_set_line_width(cr, 0.6);
  cairo_stroke(cr);
  RoundedRectangle(cr, x, y, w, h, radius);
  SetColour(cr, palette::kEdgeDark);
  cairo_set_line_width(cr, 0.5);
  cairo_stroke(cr);
}

void Lamp(cairo_t* cr, double cx, double cy, double radius, const Colour& colour, bool lit)
{
  constexpr double kPi = std::numbers::pi;
  // When unlit, the lamp is a disc with each channel at 28% of the colour, outlined dark, and has
  // no glow.
  if (!lit)
  {
    cairo_arc(cr, cx, cy, radius, 0, 2 * kPi);
    SetColour(cr, Colour{colour.r * 0.28, colour.g * 0.28, colour.b * 0.28});
    cairo_fill_preserve(cr);
    SetColour(cr, palette::kEdgeDark);
    cairo_set_line_width(cr, 0.5);
    cairo_stroke(cr);
    return;
  }
  // The glow fades from radius*0.5 to radius*2.4; for example, radius 2.6 gives a halo from 1.3 to
  // 6.24 points.
  cairo_pattern_t* glow = cairo_pattern_create_radial(cx, cy, radius * 0.5, cx, cy, radius * 2.4);
  AddStop(glow, 0, colour.WithAlpha(0.55));
  AddStop(glow, 1, colour.WithAlpha(0));
  cairo_arc(cr, cx, cy, radius * 2.4, 0, 2 * kPi);
  cairo_set_source(cr, glow);
  cairo_fill(cr);
  cairo_pattern_destroy(glow);
  // The face's inner circle sits up and left by 0.3 radius, so a warm highlight there blends into
  // the lamp's colour at the rim.
  cairo_pattern_t* face = cairo_pattern_create_radial(cx - radius * 0.3, cy - radius * 0.3, 0, cx, cy, radius);
  AddStop(face, 0, Colour{1, 0.97, 0.88});
  AddStop(face, 1, colour);
  cairo_arc(cr, cx, cy, radius, 0, 2 * kPi);
  cairo_set_source(cr, face);
  cairo_fill(cr);
  cairo_pattern_destroy(face);
}
} // namespace shapes

#pragma once

#include "Palette.h"

#include <cairo.h>

// Drawing pieces shared by several pictures. Coordinates are points.
namespace shapes
{
void RoundedRectangle(cairo_t* cr, double x, double y, double w, double h, double radius);

// Makes the source a vertical gradient from topColour at y = top to bottomColour at y = bottom,
// continuing each end colour beyond it.
void SetVerticalGradient(cairo_t* cr, double top, double bottom, const Colour& topColour, const Colour& bottomColour);

// Fills the current path with a vertical gradient from top to bottom over [y, y + h].
void FillVertical(cairo_t* cr, double y, double h, const Colour& top, const Colour& bottom);

// A rounded recess: dark fill, a shadow along its top inside and a faint light edge along its bottom.
void Recess(cairo_t* cr, double x, double y, double w, double h, double radius, const Colour& fill);

// A raised rounded cap with a soft drop shadow, a top-lit gradient face and a dark outline.
void RaisedCap(cairo_t* cr, double x, double y, double w, double h, double radius, const Colour& top,
               const Colour& bottom);

// A round lamp: lit, it glows in colour; unlit, it is a dim dot of the same hue.
void Lamp(cairo_t* cr, double cx, double cy, double radius, const Colour& colour, bool lit);
} // namespace shapes

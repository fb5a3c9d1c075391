#pragma once

#include "Canvas.h"
#include "Typeface.h"

// One function per picture of the editor. Each fills every frame of a canvas of the picture's stored
// size; the frame order is the order in which the editor shows them (value 0 first).
void DrawBackground(Canvas& canvas, const Typeface& type);

void DrawKnob(Canvas& canvas, const Typeface& type);
void DrawRevKnob(Canvas& canvas, const Typeface& type);
void DrawSmallKnob(Canvas& canvas, const Typeface& type);

void DrawAttnMeter(Canvas& canvas, const Typeface& type);
void DrawPeakMeter(Canvas& canvas, const Typeface& type);
void DrawPeakResetBtn(Canvas& canvas, const Typeface& type);

void DrawSmallBtn(Canvas& canvas, const Typeface& type);
void DrawBtn(Canvas& canvas, const Typeface& type);
void DrawX2Btn(Canvas& canvas, const Typeface& type);
void DrawABBtn(Canvas& canvas, const Typeface& type);

void DrawOutSlider(Canvas& canvas, const Typeface& type);
void DrawOutSliderBkg(Canvas& canvas, const Typeface& type);

#pragma once

// The editor's pictures as its layout expects them: stored double-resolution size in pixels, frames
// stacked top to bottom, and channels (3 for RGB, 4 for RGBA).
struct ExpectedPicture
{
  const char* name;
  int width;
  int height;
  int frames;
  int channels;
};

inline constexpr ExpectedPicture kExpectedPictures[] = {
  {"Background@2x.png", 1040, 600, 1, 4},
  {"AttnMeter@2x.png", 704, 2222, 101, 3},
  {"PeakMeter@2x.png", 704, 2222, 101, 4},
  {"PeakResetBtn@2x.png", 875, 106, 1, 4},
  {"SmallBtn@2x.png", 36, 72, 2, 4},
  {"SmallKnob@2x.png", 96, 9600, 100, 4},
  {"Knob@2x.png", 130, 13800, 100, 4},
  {"RevKnob@2x.png", 130, 13800, 100, 4},
  {"Btn@2x.png", 50, 100, 2, 4},
  {"X2Btn@2x.png", 34, 68, 2, 4},
  {"ABBtn@2x.png", 34, 68, 2, 4},
  {"OutSlider@2x.png", 96, 30, 1, 4},
  {"OutSliderBkg@2x.png", 96, 156, 1, 4},
};

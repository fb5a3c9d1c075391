#pragma once

#include <cairo.h>

#include <functional>
#include <string>

// One picture of the editor, drawn at double resolution: a cairo image surface of the stored pixel size
// whose frames are stacked top to bottom. Drawing code works in points (two pixels per point) inside
// one frame at a time, with the frame's top-left corner as origin and everything outside it clipped.
class Canvas
{
public:
  static constexpr double kPixelsPerPoint = 2.0;

  // opaque selects cairo's RGB24 format (written as an RGB PNG), otherwise ARGB32 (an RGBA PNG),
  // cleared to fully transparent.
  Canvas(int widthPx, int heightPx, int frames, bool opaque);
  ~Canvas();

  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  // One frame's size in points; the width may be a half point (an odd pixel width).
  double FrameWidth() const { return mWidthPx / kPixelsPerPoint; }
  double FrameHeight() const { return mHeightPx / mFrames / kPixelsPerPoint; }
  int Frames() const { return mFrames; }

  // Calls draw once per frame, in frame order, with the context set up in points for that frame.
  void DrawFrames(const std::function<void(cairo_t* cr, int frame)>& draw);

  // False if cairo could not make the surface or a drawing call failed.
  bool IsValid() const;

  bool WritePng(const std::string& path) const;

private:
  int mWidthPx;
  int mHeightPx;
  int mFrames;
  cairo_surface_t* mSurface;
  cairo_t* mContext;
};

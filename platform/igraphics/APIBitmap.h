#pragma once

#include <cstddef>
#include <memory>

typedef struct _cairo_surface cairo_surface_t;

namespace iplug::igraphics
{

// One decoded picture in the drawing back end's form: a premultiplied ARGB surface of its pixel
// size, and the scale (pixels per point) at which it was found. Owns its surface.
class APIBitmap
{
public:
  // Decodes PNG (or any format stb_image reads) bytes; nullptr when they are not a picture.
  static std::unique_ptr<APIBitmap> Decode(const unsigned char* data, size_t size, int scale);
  // A fully transparent picture of the given pixel size, for a picture that could not be found.
  static std::unique_ptr<APIBitmap> MakeEmpty(int width, int height, int scale);

  ~APIBitmap();
  APIBitmap(const APIBitmap&) = delete;
  APIBitmap& operator=(const APIBitmap&) = delete;

  cairo_surface_t* GetSurface() const { return mSurface; }
  int GetWidth() const { return mWidth; }   // pixels
  int GetHeight() const { return mHeight; } // pixels
  int GetScale() const { return mScale; }

private:
  APIBitmap(cairo_surface_t* surface, int width, int height, int scale);

  cairo_surface_t* mSurface;
  int mWidth;
  int mHeight;
  int mScale;
};

} // namespace iplug::igraphics

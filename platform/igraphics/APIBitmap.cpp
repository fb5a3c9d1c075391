/*
 * Wraps a cairo ARGB32 image surface with its pixel size and scale; Decode fills a new surface
 * from stb_image pixels, MakeEmpty makes a blank one, and the destructor releases the surface.
 */
#include "igraphics/APIBitmap.h"

#include <cairo.h>
#include <stb_image.h>

#include <climits>
#include <cstdint>
#include <cstring>

namespace iplug::igraphics
{

APIBitmap::APIBitmap(cairo_surface_t* surface, int width, int height, int scale)
    : mSurface(surface), mWidth(width), mHeight(height), mScale(scale)
{
}

APIBitmap::~APIBitmap() { cairo_surface_destroy(mSurface); }

std::unique_ptr<APIBitmap> APIBitmap::Decode(const unsigned char* data, size_t size, int scale)
{
  // stb_image takes the length as an int, hence the INT_MAX bound.
  if (data == nullptr || size == 0 || size > static_cast<size_t>(INT_MAX) || scale < 1)
    return nullptr;
  int w = 0, h = 0, channels = 0;
  // Requesting 4 channels gives tightly packed RGBA rows of w*4 bytes, whatever the file held.
  unsigned char* rgba = stbi_load_from_memory(data, static_cast<int>(size), &w, &h, &channels, 4);
  if (rgba == nullptr)
    return nullptr;

  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS)
  {
    cairo_surface_destroy(surface);
    stbi_image_free(rgba);
    return nullptr;
  }
  // Straight RGBA bytes to premultiplied native-endian ARGB words.
  cairo_surface_flush(surface);
  unsigned char* dst = cairo_image_surface_get_data(surface);
  // cairo's stride may exceed w*4, so destination rows step by stride while source rows step by
  // w*4.
  const int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < h; ++y)
  {
    const unsigned char* src = rgba + static_cast<size_t>(y) * static_cast<size_t>(w) * 4;
    auto* row = reinterpret_cast<uint32_t*>(dst + static_cast<size_t>(y) * static_cast<size_t>(stride));
    for (int x = 0; x < w; ++x, src += 4)
    {
      const uint32_t a = src[3];
      // Rounds to nearest: red 255 and green 128 at alpha 128 give (32640+127)/255 = 128 and
      // (16384+127)/255 = 64.
      const uint32_t r = (src[0] * a + 127) / 255;
      const uint32_t g = (src[1] * a + 127) / 255;
      const uint32_t b = (src[2] * a + 127) / 255;
      row[x] = (a << 24) | (r << 16) | (g << 8) | b;
    }
  }
  // Pairs with the flush above: cairo must be told the pixels were written directly.
  cairo_surface_mark_dirty(surface);
  stbi_image_free(rgba);
  return std::unique_ptr<APIBitmap>(new APIBitmap(surface, w, h, scale));
}

std::unique_ptr<APIBitmap> APIBitmap::MakeEmpty(int width, int height, int scale)
{
  // The surface is at least 1 by 1 pixel, while GetWidth and GetHeight report the sizes passed.
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width > 0 ? width : 1, height > 0 ? height : 1);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS)
  {
    cairo_surface_destroy(surface);
    return nullptr;
  }
  return std::unique_ptr<APIBitmap>(new APIBitmap(surface, width, height, scale < 1 ? 1 : scale));
}

} // namespace iplug::igraphics

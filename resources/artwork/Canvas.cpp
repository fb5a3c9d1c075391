#include "Canvas.h"

#include <png.h>

#include <cstdint>
#include <vector>

Canvas::Canvas(int widthPx, int heightPx, int frames, bool opaque)
  : mWidthPx(widthPx)
  , mHeightPx(heightPx)
  , mFrames(frames)
  , mSurface(cairo_image_surface_create(opaque ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32, widthPx, heightPx))
  , mContext(cairo_create(mSurface))
{
  // A new image surface is already cleared to zero; clear explicitly so the start is stated, not assumed.
  cairo_save(mContext);
  cairo_set_operator(mContext, CAIRO_OPERATOR_CLEAR);
  cairo_paint(mContext);
  cairo_restore(mContext);
}

Canvas::~Canvas()
{
  cairo_destroy(mContext);
  cairo_surface_destroy(mSurface);
}

void Canvas::DrawFrames(const std::function<void(cairo_t* cr, int frame)>& draw)
{
  const int frameHeightPx = mHeightPx / mFrames;
  for (int frame = 0; frame < mFrames; ++frame)
  {
    cairo_save(mContext);
    cairo_rectangle(mContext, 0, frame * frameHeightPx, mWidthPx, frameHeightPx);
    cairo_clip(mContext);
    cairo_translate(mContext, 0, frame * frameHeightPx);
    cairo_scale(mContext, kPixelsPerPoint, kPixelsPerPoint);
    cairo_new_path(mContext);
    draw(mContext, frame);
    cairo_restore(mContext);
  }
}

bool Canvas::IsValid() const
{
  return cairo_surface_status(mSurface) == CAIRO_STATUS_SUCCESS && cairo_status(mContext) == CAIRO_STATUS_SUCCESS;
}

bool Canvas::WritePng(const std::string& path) const
{
  // Written with libpng rather than cairo's own writer, which stores a fully opaque ARGB32 surface as
  // RGB: the channel layout of each file must follow the canvas format, not the content.
  cairo_surface_flush(mSurface);
  if (!IsValid())
    return false;
  const bool opaque = cairo_image_surface_get_format(mSurface) == CAIRO_FORMAT_RGB24;
  const int channels = opaque ? 3 : 4;
  const unsigned char* source = cairo_image_surface_get_data(mSurface);
  const int stride = cairo_image_surface_get_stride(mSurface);
  std::vector<unsigned char> pixels(static_cast<size_t>(mWidthPx) * mHeightPx * channels);
  unsigned char* out = pixels.data();
  for (int y = 0; y < mHeightPx; ++y)
  {
    const auto* row = reinterpret_cast<const uint32_t*>(source + static_cast<size_t>(y) * stride);
    for (int x = 0; x < mWidthPx; ++x)
    {
      // cairo keeps native-endian 0xAARRGGBB words, premultiplied by alpha (RGB24 ignores the top byte).
      const uint32_t word = row[x];
      const unsigned a = opaque ? 255u : word >> 24;
      const unsigned channel[3] = {(word >> 16) & 0xffu, (word >> 8) & 0xffu, word & 0xffu};
      for (const unsigned c : channel)
        *out++ = static_cast<unsigned char>(a == 0 ? 0 : (c * 255 + a / 2) / a);
      if (!opaque)
        *out++ = static_cast<unsigned char>(a);
    }
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(mWidthPx);
  image.height = static_cast<png_uint_32>(mHeightPx);
  image.format = opaque ? PNG_FORMAT_RGB : PNG_FORMAT_RGBA;
  const bool written = png_image_write_to_file(&image, path.c_str(), 0, pixels.data(), 0, nullptr) != 0;
  png_image_free(&image);
  return written;
}

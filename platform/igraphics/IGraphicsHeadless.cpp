/*
 * Renders the editor without a window into a cairo ARGB32 image whose size is the layout size
 * times the draw and screen scales. Render creates the image only when it is absent, and
 * OnWindowResized drops it, so the next Render rebuilds it at the new size. GetPixel and WritePng
 * read whatever Render last drew; before any drawing they return transparent or false. Opening,
 * closing and cursor calls only record state.
 */
#include "igraphics/IGraphicsHeadless.h"

#include <cairo.h>

#include <cmath>
#include <cstdint>

namespace iplug::igraphics
{

IGraphicsHeadless::IGraphicsHeadless(IGEditorDelegate& dlg, int w, int h, int fps, float scale)
    : IGraphics(dlg, w, h, fps, scale)
{
}

IGraphicsHeadless::~IGraphicsHeadless()
{
  if (mImage != nullptr)
    cairo_surface_destroy(mImage);
}

void* IGraphicsHeadless::OpenWindow(void*)
{
  mOpen = true;
  return this;
}

void IGraphicsHeadless::CloseWindow() { mOpen = false; }

void IGraphicsHeadless::HideMouseCursor(bool hide, bool) { mCursorHidden = hide; }

void IGraphicsHeadless::OnWindowResized()
{
  if (mImage != nullptr)
    cairo_surface_destroy(mImage);
  mImage = nullptr;
}

int IGraphicsHeadless::ImageWidth() const
{
  // Rounds points times both scales to whole pixels; for example, 300 points at draw scale 1.5 and
  // screen scale 2 gives 900 pixels.
  return static_cast<int>(std::lround(static_cast<double>(Width()) * GetDrawScale() * GetScreenScale()));
}

int IGraphicsHeadless::ImageHeight() const
{
  return static_cast<int>(std::lround(static_cast<double>(Height()) * GetDrawScale() * GetScreenScale()));
}

bool IGraphicsHeadless::Render()
{
  if (mImage == nullptr)
  {
    // A zero-size editor leaves the image null, so Render keeps returning false until the size
    // becomes positive.
    if (ImageWidth() <= 0 || ImageHeight() <= 0)
      return false;
    mImage = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, ImageWidth(), ImageHeight());
  }
  cairo_t* cr = cairo_create(mImage);
  Draw(cr);
  cairo_destroy(cr);
  // The flush makes GetPixel's direct reads of the surface data see this drawing.
  cairo_surface_flush(mImage);
  return true;
}

bool IGraphicsHeadless::RenderIfDirty() { return IsDirty() && Render(); }

IColor IGraphicsHeadless::GetPixel(int x, int y) const
{
  if (mImage == nullptr || x < 0 || y < 0 || x >= cairo_image_surface_get_width(mImage) ||
      y >= cairo_image_surface_get_height(mImage))
    return COLOR_TRANSPARENT;
  const unsigned char* data = cairo_image_surface_get_data(mImage);
  const int stride = cairo_image_surface_get_stride(mImage);
  // ARGB32 pixels are native-endian 32-bit words with alpha in the top byte, and rows are stride
  // bytes apart, which may be more than width times 4.
  const uint32_t p = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * static_cast<size_t>(stride))[x];
  const int a = static_cast<int>(p >> 24);
  if (a == 0)
    return COLOR_TRANSPARENT;
  // Cairo stores premultiplied colour, so dividing by alpha with rounding restores straight
  // colour; for example, c=64 and a=128 gives (16320+64)/128=128.
  auto unpremultiply = [a](uint32_t c) { return static_cast<int>((c * 255 + static_cast<uint32_t>(a) / 2) / static_cast<uint32_t>(a)); };
  return IColor(a, unpremultiply((p >> 16) & 0xFF), unpremultiply((p >> 8) & 0xFF), unpremultiply(p & 0xFF));
}

bool IGraphicsHeadless::WritePng(const std::string& path) const
{
  return mImage != nullptr && cairo_surface_write_to_png(mImage, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

} // namespace iplug::igraphics

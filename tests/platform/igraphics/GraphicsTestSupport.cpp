/*
 * Builds in-memory fixtures for graphics tests: PNG filmstrips painted pixel by pixel through
 * cairo, a resource store whose finder serves those bytes by file name regardless of case, an
 * editor delegate that logs parameter traffic, and a headless context that logs each picture and
 * text drawn before passing the call on. The logs grow with every call until ClearRecords or
 * RenderRecorded empties them, so TextsAt and FrameDrawnAt see only draws since the last clear.
 */
#include "platform/igraphics/GraphicsTestSupport.h"

#include <cairo.h>

#include <algorithm>
#include <cctype>

namespace igtest
{

namespace
{
// Cairo's PNG stream callback: the closure is the byte vector handed over in MakePng, and each
// chunk is appended in order; it always reports success.
cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length)
{
  auto* out = static_cast<std::vector<unsigned char>*>(closure);
  out->insert(out->end(), data, data + length);
  return CAIRO_STATUS_SUCCESS;
}

std::string Lower(std::string s)
{
  // The lambda takes unsigned char so that bytes above 127 reach tolower as non-negative values.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}
} // namespace

std::vector<unsigned char> MakePng(int frameW, int frameH, int nFrames, bool horizontal,
                                   const std::function<IColor(int, int, int)>& color)
{
  // The strip grows along one axis; for example 20 x 20 frames, 2 of them, stacked vertically,
  // give a 20 x 40 surface.
  const int w = horizontal ? frameW * nFrames : frameW;
  const int h = horizontal ? frameH : frameH * nFrames;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
    {
      // Splits a surface coordinate into frame and in-frame position: vertically with frameH 20, y
      // = 25 is frame 1, row 5.
      const int frame = horizontal ? x / frameW : y / frameH;
      const IColor c = color(frame, horizontal ? x % frameW : x, horizontal ? y : y % frameH);
      // ARGB32 holds premultiplied colour, so each channel is scaled by alpha with rounding: R 255
      // at A 128 gives (32640 + 127) / 255 = 128.
      const auto pm = [&c](int v) { return static_cast<uint32_t>((v * c.A + 127) / 255); };
      reinterpret_cast<uint32_t*>(data + y * stride)[x] =
        (static_cast<uint32_t>(c.A) << 24) | (pm(c.R) << 16) | (pm(c.G) << 8) | pm(c.B);
    }
  // Tells cairo the pixels were written directly, before it reads them to encode.
  cairo_surface_mark_dirty(surface);
  std::vector<unsigned char> png;
  cairo_surface_write_to_png_stream(surface, AppendBytes, &png);
  cairo_surface_destroy(surface);
  return png;
}

std::vector<unsigned char> MakeFlatPng(int w, int h, const IColor& color)
{
  return MakePng(w, h, 1, false, [color](int, int, int) { return color; });
}

ResourceFinder ResourceStore::Finder()
{
  // The finder captures this store, so the store must outlive it; every request is logged, hits
  // and misses alike, and the returned span points into the stored vector.
  return [this](const char* name, const char* type) -> ResourceBytes {
    mAsked.emplace_back(name);
    mAskedTypes.emplace_back(type);
    for (const auto& [fileName, bytes] : mFiles)
      if (Lower(fileName) == Lower(name))
        return {bytes.data(), bytes.size()};
    return {};
  };
}

void TestDelegate::SendParameterValueFromUI(int paramIdx, double normalizedValue)
{
  // The parameter takes the value here, so tests can read it back, then the send is logged and
  // forwarded to the base delegate.
  GetParam(paramIdx)->SetNormalized(normalizedValue);
  mSent.push_back({paramIdx, normalizedValue});
  IGEditorDelegate::SendParameterValueFromUI(paramIdx, normalizedValue);
}

int TestDelegate::SendCount(int paramIdx) const
{
  return static_cast<int>(std::count_if(mSent.begin(), mSent.end(), [paramIdx](const Sent& s) { return s.paramIdx == paramIdx; }));
}

void TestDelegate::ClearRecords()
{
  mSent.clear();
  mBegins.clear();
  mEnds.clear();
  mUIChanges.clear();
}

void RecordingGraphics::DrawBitmap(const IBitmap& bitmap, const IRECT& bounds, int srcX, int srcY, const IBlend* pBlend)
{
  // The frame number comes from the source offset along the strip axis: FH 20 with srcY 20 gives
  // frame 2; a zero frame size yields 1 instead of dividing by zero.
  const int frameSize = bitmap.GetFramesAreHorizontal() ? bitmap.FW() : bitmap.FH();
  const int offset = bitmap.GetFramesAreHorizontal() ? srcX : srcY;
  mBitmaps.push_back({bitmap.GetResourceName(), bounds, srcX, srcY, pBlend != nullptr ? pBlend->mWeight : 1.f,
                      frameSize > 0 ? offset / frameSize + 1 : 1});
  IGraphicsHeadless::DrawBitmap(bitmap, bounds, srcX, srcY, pBlend);
}

void RecordingGraphics::DrawText(const IText& text, const char* str, const IRECT& bounds, const IBlend* pBlend)
{
  // A null string is logged as empty text.
  mTexts.push_back({str != nullptr ? str : "", bounds, text});
  IGraphicsHeadless::DrawText(text, str, bounds, pBlend);
}

bool RecordingGraphics::RenderRecorded()
{
  // Clearing first leaves only this render's draws in the logs.
  mBitmaps.clear();
  mTexts.clear();
  return Render();
}

std::vector<std::string> RecordingGraphics::TextsAt(const IRECT& r) const
{
  std::vector<std::string> found;
  for (const TextCall& t : mTexts)
    if (t.bounds == r)
      found.push_back(t.str);
  return found;
}

int RecordingGraphics::FrameDrawnAt(const std::string& name, float x, float y) const
{
  int frame = 0;
  // Later matches overwrite earlier ones, so the last draw at that corner wins; corners are
  // compared exactly.
  for (const BitmapCall& b : mBitmaps)
    if (b.name == name && b.bounds.L == x && b.bounds.T == y)
      frame = b.frame;
  return frame;
}

} // namespace igtest

// Texts drawn without the editor's font use cairo's default face, found through fontconfig, whose
// process-wide caches live until exit; the leak checker is told not to report them.
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

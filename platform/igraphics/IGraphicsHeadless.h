#pragma once

#include "igraphics/IGraphics.h"

#include <string>

namespace iplug::igraphics
{

// A graphics context without a window: draws the editor into an image of its window's pixel size,
// for tests and screenshots. Mouse and key events are fed in directly; the pointer's shape and
// visibility are recorded instead of shown. [user-interface thread]
class IGraphicsHeadless : public IGraphics
{
public:
  IGraphicsHeadless(IGEditorDelegate& dlg, int w, int h, int fps = 0, float scale = 1.f);
  ~IGraphicsHeadless() override;

  // "Opens" the editor: from here on Render draws. Returns a non-null handle standing for the window.
  void* OpenWindow(void* pParent) override;
  void CloseWindow() override;
  void HideMouseCursor(bool hide = true, bool lock = true) override;
  void SetMouseCursor(ECursor cursor) override { mCursor = cursor; }

  bool IsWindowOpen() const { return mOpen; }
  bool IsCursorHidden() const { return mCursorHidden; }
  ECursor GetCursor() const { return mCursor; }

  // Draws the whole editor into the image. Returns false when there is no image (zero size).
  bool Render();
  // Draws only when something changed since the last drawing; true when it drew.
  bool RenderIfDirty();
  int ImageWidth() const;  // pixels
  int ImageHeight() const; // pixels
  // The colour of an image pixel (straight alpha); transparent outside the image.
  IColor GetPixel(int x, int y) const;
  // Writes the image as a PNG file; false on failure.
  bool WritePng(const std::string& path) const;

protected:
  void OnWindowResized() override;

private:
  cairo_surface_t* mImage = nullptr;
  bool mOpen = false;
  bool mCursorHidden = false;
  ECursor mCursor = ECursor::ARROW;
};

} // namespace iplug::igraphics

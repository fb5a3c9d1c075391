#pragma once

#include "igraphics/IBitmap.h"
#include "igraphics/IBlend.h"
#include "igraphics/IColor.h"
#include "igraphics/IControl.h"
#include "igraphics/IGraphicsConstants.h"
#include "igraphics/IKeyPress.h"
#include "igraphics/IMouseMod.h"
#include "igraphics/IRECT.h"
#include "igraphics/IText.h"
#include "igraphics/ResourceLocator.h"

#include <limits>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace iplug::igraphics
{

class IGEditorDelegate;
class ICornerResizerControl;
class ITextEntry;
class FontFace;

// The graphics context of one open editor: owns the controls (in attachment order, which is the
// drawing order; the later of two overlapping controls gets the mouse), the corner handle, the
// picture and font caches, and the value prompt. Turns the window's mouse and key events into control
// calls and draws the editor with cairo. The platform variants (an X11 window, a headless image) add
// the window itself. Coordinates are layout units (points of the unscaled editor) unless a name says
// pixels; a window pixel is a layout unit times the draw scale times the display scale.
// Everything runs on the user-interface thread.
class IGraphics
{
public:
  // Default draw-scale limits until the layout sets its own.
  static constexpr float kDefaultMinScale = 0.1f;
  static constexpr float kDefaultMaxScale = 10.f;

  IGraphics(IGEditorDelegate& dlg, int w, int h, int fps = 0, float scale = 1.f);
  virtual ~IGraphics();

  IGraphics(const IGraphics&) = delete;
  IGraphics& operator=(const IGraphics&) = delete;

  // The platform window: made inside pParent (or as a top-level window when null); returns its
  // handle, nullptr on failure. CloseWindow destroys it; the context stays usable without one.
  virtual void* OpenWindow(void* pParent) = 0;
  virtual void CloseWindow() = 0;
  // Hides or shows the pointer; with lock, it stays where it was hidden while the mouse moves.
  virtual void HideMouseCursor(bool hide = true, bool lock = true) = 0;
  virtual void SetMouseCursor(ECursor cursor) = 0;
  // The user asked to close the editor's top-level window (its close button); the host decides.
  // Always false for a variant without one.
  virtual bool CloseRequested() const { return false; }
  // The title of a top-level window, set before OpenWindow makes it; a window inside the host's
  // has none of its own.
  void SetWindowTitle(std::string title) { mWindowTitle = std::move(title); }
  const std::string& GetWindowTitle() const { return mWindowTitle; }
  // The class by which a desktop groups and remembers a top-level window (X11's WM_CLASS: an
  // instance name and a class name), set before OpenWindow makes it; none when empty.
  void SetWindowClass(std::string instanceName, std::string className)
  {
    mWindowInstanceName = std::move(instanceName);
    mWindowClassName = std::move(className);
  }
  const std::string& GetWindowInstanceName() const { return mWindowInstanceName; }
  const std::string& GetWindowClassName() const { return mWindowClassName; }

  IGEditorDelegate* GetDelegate() const { return &mDelegate; }
  int Width() const { return mWidth; }   // layout units
  int Height() const { return mHeight; } // layout units
  int FPS() const { return mFPS; }
  float GetDrawScale() const { return mDrawScale; }
  float GetScreenScale() const { return mScreenScale; }
  // The editor's size on the screen in points: layout size times draw scale.
  int WindowWidth() const { return static_cast<int>(static_cast<float>(mWidth) * mDrawScale); }
  int WindowHeight() const { return static_cast<int>(static_cast<float>(mHeight) * mDrawScale); }

  // Sets the layout size and draw scale. The scale is kept where the window (layout size times
  // draw scale) stays within the size limits, then within the draw-scale limits, which have the last
  // word. A change redraws everything and reports the new window size to the delegate; the mouse-over
  // state follows the pointer at once, or at the release when a control holds the mouse.
  virtual void Resize(int w, int h, float scale);
  // The draw scale Resize takes for the layout size w x h when asked for scale.
  float ClampDrawScale(int w, int h, float scale) const;
  void SetScaleConstraints(float minScale, float maxScale);
  float GetMinScale() const { return mMinScale; }
  float GetMaxScale() const { return mMaxScale; }
  // Limits of the window's size in points; each pair is put in ascending order. None until set.
  void SetSizeConstraints(int minWidth, int maxWidth, int minHeight, int maxHeight);
  int GetMinWidth() const { return mMinWidth; }
  int GetMaxWidth() const { return mMaxWidth; }
  int GetMinHeight() const { return mMinHeight; }
  int GetMaxHeight() const { return mMaxHeight; }
  bool GetLayoutOnResize() const { return mLayoutOnResize; }
  // The display's scale (pixels per point); a change makes every control fetch its pictures again.
  void SetScreenScale(float scale);

  // Takes ownership, hands the control the context and the delegate, initialises and lays it out,
  // appends it to the list and returns it.
  IControl* AttachControl(IControl* pControl, int ctrlTag = kNoTag, const char* group = "");
  // Loads the picture as one frame and attaches it at (0, 0) as a picture control bound to nothing.
  // A missing picture becomes an empty picture of the editor's size.
  void AttachBackground(const char* fileName);
  // Creates the corner handle, kept apart from the list and drawn after every control.
  void AttachCornerResizer(EUIResizerMode sizeMode, bool layoutOnResize, const IColor& color,
                           const IColor& mouseOverColor, const IColor& dragColor, float size);
  ICornerResizerControl* GetCornerResizer() const { return mCornerResizer.get(); }
  int NControls() const { return static_cast<int>(mControls.size()); }
  IControl* GetControl(int idx) const;
  // The first control attached with the tag, or nullptr.
  IControl* GetControlWithTag(int ctrlTag) const;
  // Disables or enables every control bound to the parameter.
  void DisableControl(int paramIdx, bool disable);
  // Calls func(control, valIdx) for every value of every control bound to the parameter.
  template <typename F>
  void ForControlWithParam(int paramIdx, F&& func)
  {
    for (auto& control : mControls)
      for (int v = 0; v < control->NVals(); ++v)
        if (control->GetParamIdx(v) == paramIdx)
          func(*control, v);
  }
  // After pCaller sent a value: every other control of that parameter takes it.
  void UpdatePeers(IControl* pCaller, int valIdx);

  // The module's resources, searched before the file system. Installed by the graphics factory.
  void SetResourceFinder(ResourceFinder finder) { mLocator.SetFinder(std::move(finder)); }
  // Loads a picture of nStates frames. targetScale 0 stands for the display scale taken up to the
  // next whole number. The context's cache is asked first; otherwise the scaled names are tried in
  // ResourceLocator's order and the first found wins. A picture found nowhere gives an invalid
  // bitmap and is reported once on standard error.
  IBitmap LoadBitmap(const char* name, int nStates = 1, bool framesAreHorizontal = false, int targetScale = 0);
  // The same picture for the current display scale; the bitmap itself when none can be found.
  IBitmap GetScaledBitmap(const IBitmap& bitmap);
  // A fully transparent picture of the given size in points (all frames), for one that is missing.
  IBitmap MakeEmptyBitmap(const char* name, int width, int height, int nStates, bool framesAreHorizontal);
  // Makes the font file available under fontID; false (reported once) when it cannot be read.
  // Texts whose font is not available are drawn in cairo's default sans face.
  bool LoadFont(const char* fontID, const char* fileName);

  // Mouse and keys from the window, in layout units.
  void OnMouseDown(float x, float y, const IMouseMod& mod);
  void OnMouseUp(float x, float y, const IMouseMod& mod);
  void OnMouseDrag(float x, float y, float dX, float dY, const IMouseMod& mod);
  void OnMouseDblClick(float x, float y, const IMouseMod& mod);
  void OnMouseWheel(float x, float y, const IMouseMod& mod, float d);
  // The pointer moved with no button held.
  void OnMouseOver(float x, float y, const IMouseMod& mod);
  // The pointer left the window.
  void OnMouseOut();
  // True when the key was used (by the value prompt).
  bool OnKeyDown(const IKeyPress& key);
  // The window lost the keyboard focus: an open value prompt is confirmed, as a text field that loses
  // its focus is.
  void OnFocusLost();
  // The control that receives the mouse at (x, y): the corner handle, then the controls from the
  // last attached to the first, skipping hidden, disabled and mouse-ignoring ones.
  IControl* GetMouseControl(float x, float y) const;
  IControl* GetCapturedControl() const { return mCapturedControl; }
  IControl* GetMouseOverControl() const { return mMouseOverControl; }
  void EnableMouseOver(bool enable);
  bool MouseOverEnabled() const { return mEnableMouseOver; }
  void EnableTooltips(bool enable);
  bool TooltipsEnabled() const { return mEnableTooltips; }
  // The tooltip shown now: that of the control under the pointer, when tooltips and mouse-over
  // tracking are on; else nullptr. A press or an opening value prompt hides it until the pointer
  // moves with no button held and no prompt open, so that it never covers a dragged value or the
  // prompt.
  const char* GetShownTooltip() const;

  // The value prompt: a text field over bounds holding str; Return confirms (the control's
  // OnTextEntryCompletion gets the text, when it was edited: an unedited one changes nothing),
  // Escape cancels. While it is open it is modal: the wheel
  // does nothing, and a press outside it confirms it and goes no further (nor does the second press
  // of a double-click that began so). Losing the keyboard focus confirms it too (OnFocusLost).
  void CreateTextEntry(IControl& control, const IText& text, const IRECT& bounds, const char* str, int valIdx);
  ITextEntry* GetTextEntry() const { return mTextEntry.get(); }
  void CommitTextEntry();
  void CancelTextEntry();

  // Something changed since the last Draw.
  bool IsDirty() const;
  void SetAllControlsDirty();
  // Draws the whole editor into cr, whose origin is the window's top-left pixel, and clears the
  // dirty state. Drawing calls are valid only inside it.
  void Draw(cairo_t* cr);

  // Drawing primitives for controls, in layout units.
  // Limits the drawing that follows to bounds; an empty rectangle lifts the limit. The limit ends
  // with the drawing of the control that set it.
  void PathClipRegion(const IRECT& bounds = IRECT());
  // The bounds-sized part of the picture starting at (srcX, srcY) points, at bounds' top-left.
  virtual void DrawBitmap(const IBitmap& bitmap, const IRECT& bounds, int srcX, int srcY, const IBlend* pBlend = nullptr);
  // Frame number frame (1 to N, clamped) at bounds' top-left, cut to bounds.
  void DrawBitmap(const IBitmap& bitmap, const IRECT& bounds, int frame, const IBlend* pBlend = nullptr);
  virtual void DrawText(const IText& text, const char* str, const IRECT& bounds, const IBlend* pBlend = nullptr);
  // Width and height of str drawn in text, as a rectangle at the origin.
  IRECT MeasureText(const IText& text, const char* str) const;
  void FillRect(const IColor& color, const IRECT& bounds, const IBlend* pBlend = nullptr);
  void DrawRect(const IColor& color, const IRECT& bounds, const IBlend* pBlend = nullptr, float thickness = 1.f);
  void FillEllipse(const IColor& color, const IRECT& bounds, const IBlend* pBlend = nullptr);
  void DrawEllipse(const IColor& color, const IRECT& bounds, const IBlend* pBlend = nullptr, float thickness = 1.f);
  void FillTriangle(const IColor& color, float x1, float y1, float x2, float y2, float x3, float y3,
                    const IBlend* pBlend = nullptr);
  void DrawLine(const IColor& color, float x1, float y1, float x2, float y2, const IBlend* pBlend = nullptr,
                float thickness = 1.f);

protected:
  // The window's pixel size changed (draw or display scale); variants resize their surfaces.
  virtual void OnWindowResized() {}
  // The size or draw-scale limits changed.
  virtual void OnSizeLimitsChanged() {}
  // Where the pointer was last seen, for the tooltip.
  float mMouseX = 0.f;
  float mMouseY = 0.f;

private:
  void SetColor(cairo_t* cr, const IColor& color, const IBlend* pBlend) const;
  void SelectFont(cairo_t* cr, const IText& text) const;
  // The path of the ellipse in bounds, shrunk by inset on each axis.
  void EllipsePath(const IRECT& bounds, float inset) const;
  void DrawTooltip(const char* tooltip);
  void HideTooltipUntilHover();
  // Hands the mouse-over state (and with it the cursor and the tooltip) to the control under (x, y).
  void TrackMouseOver(float x, float y, const IMouseMod& mod);
  // The same, without a pointer event: only when another control is now under (x, y).
  void FollowPointer(float x, float y, const IMouseMod& mod);
  // A press: the value prompt takes it (or is confirmed by a press outside it, which then goes no
  // further), else the control under the pointer is captured and its gesture begins. Returns that
  // control, or nullptr when the press goes no further.
  IControl* RoutePress(float x, float y, const IMouseMod& mod, bool doubleClick);
  void ReleaseCapture(const IMouseMod& mod, float x, float y);

  IGEditorDelegate& mDelegate;
  std::string mWindowTitle;
  std::string mWindowInstanceName;
  std::string mWindowClassName;
  int mWidth;
  int mHeight;
  int mFPS;
  float mDrawScale;
  float mScreenScale = 1.f;
  float mMinScale = kDefaultMinScale;
  float mMaxScale = kDefaultMaxScale;
  int mMinWidth = 0;
  int mMaxWidth = std::numeric_limits<int>::max();
  int mMinHeight = 0;
  int mMaxHeight = std::numeric_limits<int>::max();
  bool mLayoutOnResize = false;
  bool mEnableMouseOver = false;
  bool mEnableTooltips = false;
  bool mNeedsRedraw = true;
  bool mTextEntryDragging = false; // the press went to the value prompt
  bool mTooltipHidden = false;     // since a press or a prompt, until the pointer hovers again
  bool mPressClosedPrompt = false; // the last press only closed the value prompt

  std::vector<std::unique_ptr<IControl>> mControls;
  std::unique_ptr<ICornerResizerControl> mCornerResizer;
  std::unique_ptr<ITextEntry> mTextEntry;
  IControl* mCapturedControl = nullptr;
  IControl* mMouseOverControl = nullptr;

  ResourceLocator mLocator;
  std::map<std::pair<std::string, int>, std::shared_ptr<const APIBitmap>> mBitmapCache;
  std::map<std::string, std::unique_ptr<FontFace>> mFonts;
  std::set<std::string> mReportedMissing;

  cairo_t* mCairo = nullptr;          // valid during Draw
  bool mClipped = false;              // a PathClipRegion limit is on (a cairo state saved for it)
  cairo_surface_t* mMeasureSurface;   // for measuring text outside Draw
  cairo_t* mMeasureCairo;
};

// The graphics context for an editor of w x h layout units, fps frames per second and draw scale
// scale. Declared by the platform and defined by each build of the plug-in; the caller owns it.
IGraphics* MakeGraphics(IGEditorDelegate& dlg, int w, int h, int fps = 0, float scale = 1.f);

} // namespace iplug::igraphics

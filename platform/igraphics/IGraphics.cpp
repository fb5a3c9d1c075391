/*
 * Implements the editor's graphics context on cairo. It owns the attached controls, the corner
 * handle and any open value prompt, and routes mouse, key and focus events to them, wrapping
 * parameter changes in host gesture begin and end calls. It keeps the size and draw scale within
 * limits, loads and caches pictures and fonts, and draws each frame. mCairo is set only while Draw
 * runs, so drawing helpers called outside it do nothing, while MeasureText uses its own one-pixel
 * surface. Mouse routing shares state through mCapturedControl, mMouseOverControl,
 * mTextEntryDragging and mPressClosedPrompt.
 */
#include "igraphics/IGraphics.h"

#include "igraphics/FontFace.h"
#include "igraphics/IBitmapControl.h"
#include "igraphics/ICornerResizerControl.h"
#include "igraphics/ITextEntry.h"
#include "iplug/IGEditorDelegate.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace iplug::igraphics
{

namespace
{
constexpr double kPi = 3.14159265358979323846;
const IText kTooltipText(13.f, COLOR_BLACK, DEFAULT_FONT, EAlign::Near, EVAlign::Middle);
// Alpha comes first, so this is opaque, with the blue channel lowered to 225.
constexpr IColor kTooltipBGColor(255, 255, 255, 225);
} // namespace

// The 1x1 surface and its context exist only to measure text outside Draw; the destructor frees
// both.
IGraphics::IGraphics(IGEditorDelegate& dlg, int w, int h, int fps, float scale)
    : mDelegate(dlg), mWidth(w), mHeight(h), mFPS(fps), mDrawScale(scale),
      mMeasureSurface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1)), mMeasureCairo(cairo_create(mMeasureSurface))
{
}

IGraphics::~IGraphics()
{
  // The prompt, which refers to a control, is destroyed before the controls.
  mTextEntry.reset();
  mCornerResizer.reset();
  mControls.clear();
  mFonts.clear();
  // The context is destroyed before the surface it measures on.
  cairo_destroy(mMeasureCairo);
  cairo_surface_destroy(mMeasureSurface);
}

float IGraphics::ClampDrawScale(int w, int h, float scale) const
{
  float clamped = scale;
  // A zero or negative size skips the size limits, which would otherwise divide by zero.
  if (w > 0 && h > 0)
  {
    const float width = static_cast<float>(w);
    const float height = static_cast<float>(h);
    // These are the scales that bring w and h to the minimum and maximum sizes. With w 600,
    // minimum width 300 and maximum width 1200 they are 0.5 and 2; the height gives its own pair,
    // and the stricter of each pair applies.
    const float fitsSmallest =
        std::max(static_cast<float>(mMinWidth) / width, static_cast<float>(mMinHeight) / height);
    const float fitsLargest =
        std::min(static_cast<float>(mMaxWidth) / width, static_cast<float>(mMaxHeight) / height);
    // Where no scale satisfies both a minimum and a maximum, the maximum wins.
    clamped = std::min(std::max(clamped, fitsSmallest), fitsLargest);
  }
  // The scale limits apply last and override the size limits: a request of 3 becomes 2 above, then
  // 1.5 when mMaxScale is 1.5.
  return std::clamp(clamped, mMinScale, mMaxScale);
}

void IGraphics::Resize(int w, int h, float scale)
{
  const float clamped = ClampDrawScale(w, h, scale);
  // An unchanged size and scale leaves everything as it is: no redraw and no call to the delegate.
  if (w == mWidth && h == mHeight && clamped == mDrawScale)
    return;
  // The pointer is kept in layout units, which shrink as the scale grows: going from scale 1 to 2,
  // x 100 becomes 50. A zero scale skips this step to avoid dividing by zero.
  if (clamped > 0.f)
  {
    mMouseX *= mDrawScale / clamped; // the same place in the window
    mMouseY *= mDrawScale / clamped;
  }
  mWidth = w;
  mHeight = h;
  mDrawScale = clamped;
  // The handle is not in mControls, so it is placed separately, after the new size and scale are
  // stored, because its OnResize reads them.
  if (mCornerResizer)
    mCornerResizer->OnResize();
  SetAllControlsDirty();
  OnWindowResized();
  mDelegate.EditorResizeFromUI(WindowWidth(), WindowHeight());
  // The pointer stays where it is on the screen, over whatever the new size puts there. A control
  // that holds the mouse (the corner handle being dragged) keeps it until the release.
  if (mCapturedControl == nullptr && mMouseOverControl != nullptr)
    FollowPointer(mMouseX, mMouseY, IMouseMod());
}

void IGraphics::SetScaleConstraints(float minScale, float maxScale)
{
  // Limits given in either order are sorted, so the minimum never exceeds the maximum.
  mMinScale = std::min(minScale, maxScale);
  mMaxScale = std::max(minScale, maxScale);
  OnSizeLimitsChanged();
}

void IGraphics::SetSizeConstraints(int minWidth, int maxWidth, int minHeight, int maxHeight)
{
  mMinWidth = std::min(minWidth, maxWidth);
  mMaxWidth = std::max(minWidth, maxWidth);
  mMinHeight = std::min(minHeight, maxHeight);
  mMaxHeight = std::max(minHeight, maxHeight);
  OnSizeLimitsChanged();
}

void IGraphics::SetScreenScale(float scale)
{
  // A non-positive or unchanged scale is ignored, so pictures are not fetched again without need.
  if (scale <= 0.f || scale == mScreenScale)
    return;
  mScreenScale = scale;
  // Each control, and then the handle, fetches pictures for the new scale before everything is
  // marked for redraw.
  for (auto& control : mControls)
    control->OnRescale();
  if (mCornerResizer)
    mCornerResizer->OnRescale();
  SetAllControlsDirty();
  OnWindowResized();
}

IControl* IGraphics::AttachControl(IControl* pControl, int ctrlTag, const char* group)
{
  if (pControl == nullptr)
    return nullptr;
  // The context owns the control from here on, and the unique_ptr frees it even if storing it
  // throws.
  std::unique_ptr<IControl> owned(pControl);
  pControl->SetGraphics(this, &mDelegate);
  pControl->SetTag(ctrlTag);
  pControl->SetGroup(group);
  mControls.push_back(std::move(owned));
  // OnInit and OnResize run after SetGraphics and after the control is stored, so both can use
  // GetUI and GetDelegate.
  pControl->OnInit();
  pControl->OnResize();
  mNeedsRedraw = true;
  return pControl;
}

void IGraphics::AttachBackground(const char* fileName)
{
  IBitmap bitmap = LoadBitmap(fileName, 1, false);
  // A missing picture becomes an empty picture of the editor's size, so the background control
  // still covers the editor.
  if (!bitmap.IsValid())
    bitmap = MakeEmptyBitmap(fileName, mWidth, mHeight, 1, false);
  // With one frame and no parameter, FrameForValue always gives frame 1.
  AttachControl(new IBitmapControl(0.f, 0.f, bitmap, kNoParameter, EBlend::Default));
}

void IGraphics::AttachCornerResizer(EUIResizerMode, bool layoutOnResize, const IColor& color,
                                    const IColor& mouseOverColor, const IColor& dragColor, float size)
{
  mLayoutOnResize = layoutOnResize;
  // Pointers to the handle about to be replaced are cleared, so no later event reaches the
  // destroyed control.
  if (mMouseOverControl == mCornerResizer.get())
    mMouseOverControl = nullptr;
  if (mCapturedControl == mCornerResizer.get())
    mCapturedControl = nullptr;
  mCornerResizer = std::make_unique<ICornerResizerControl>(IRECT(0.f, 0.f, static_cast<float>(mWidth), static_cast<float>(mHeight)),
                                                           size, color, mouseOverColor, dragColor);
  // The handle is kept outside mControls: GetMouseControl tests it before every control, and Draw
  // paints it after them.
  mCornerResizer->SetGraphics(this, &mDelegate);
  mCornerResizer->OnInit();
  mCornerResizer->OnResize();
  mNeedsRedraw = true;
}

IControl* IGraphics::GetControl(int idx) const
{
  if (idx < 0 || idx >= NControls())
    return nullptr;
  return mControls[static_cast<size_t>(idx)].get();
}

IControl* IGraphics::GetControlWithTag(int ctrlTag) const
{
  // kNoTag never matches, although untagged controls carry it.
  if (ctrlTag == kNoTag)
    return nullptr;
  for (const auto& control : mControls)
    if (control->GetTag() == ctrlTag)
      return control.get();
  return nullptr;
}

void IGraphics::DisableControl(int paramIdx, bool disable)
{
  // Covers a control bound to the parameter through any of its values.
  for (auto& control : mControls)
    if (control->IsBoundTo(paramIdx))
      control->SetDisabled(disable);
}

void IGraphics::UpdatePeers(IControl* pCaller, int valIdx)
{
  const int paramIdx = pCaller->GetParamIdx(valIdx);
  if (paramIdx == kNoParameter)
    return;
  const double value = pCaller->GetValue(valIdx);
  // Every control that ForControlWithParam passes, except the caller, takes the value through
  // SetValueFromDelegate, which stores and redraws but sends nothing, so the update does not echo
  // back.
  ForControlWithParam(paramIdx, [pCaller, value](IControl& control, int v) {
    if (&control != pCaller)
      control.SetValueFromDelegate(value, v);
  });
}

IBitmap IGraphics::LoadBitmap(const char* name, int nStates, bool framesAreHorizontal, int targetScale)
{
  if (name == nullptr || *name == '\0')
    return IBitmap();
  // A targetScale of 0 or less means the screen scale rounded up: a screen scale of 1.5 asks for
  // 2.
  const int target = targetScale > 0 ? targetScale : std::max(1, static_cast<int>(std::ceil(mScreenScale)));
  const std::string fileName(name);
  // The cache is keyed by name and requested scale. A hit shares the decoded picture; only the
  // frame count and layout come from the arguments.
  if (const auto cached = mBitmapCache.find({fileName, target}); cached != mBitmapCache.end())
    return IBitmap(cached->second, fileName, nStates, framesAreHorizontal);

  const std::string type = ResourceLocator::TypeOf(fileName);
  std::vector<unsigned char> bytes;
  // Scales are tried in ScaleSearchOrder's order, skipping files that cannot be read or decoded.
  for (const int scale : ResourceLocator::ScaleSearchOrder(target))
  {
    if (!mLocator.Read(ResourceLocator::ScaledName(fileName, scale), type, bytes))
      continue;
    std::shared_ptr<const APIBitmap> picture = APIBitmap::Decode(bytes.data(), bytes.size(), scale);
    if (!picture)
      continue;
    // The picture is stored under the requested scale, so the next request hits, and under the
    // scale actually found; emplace leaves an existing entry for that scale unchanged.
    mBitmapCache[{fileName, target}] = picture;
    mBitmapCache.emplace(std::make_pair(fileName, scale), picture);
    return IBitmap(picture, fileName, nStates, framesAreHorizontal);
  }
  // Each missing name is reported once per context; the invalid bitmap returned draws nothing.
  if (mReportedMissing.insert(fileName).second)
    std::fprintf(stderr, "igraphics: picture \"%s\" not found; drawn empty\n", name);
  return IBitmap();
}

IBitmap IGraphics::GetScaledBitmap(const IBitmap& bitmap)
{
  // Invalid or unnamed bitmaps, such as an empty picture made with no name, come back unchanged.
  if (!bitmap.IsValid() || bitmap.GetResourceName().empty())
    return bitmap;
  IBitmap scaled = LoadBitmap(bitmap.GetResourceName().c_str(), bitmap.N(), bitmap.GetFramesAreHorizontal(), 0);
  // A failed reload keeps the old picture rather than losing it.
  return scaled.IsValid() ? scaled : bitmap;
}

IBitmap IGraphics::MakeEmptyBitmap(const char* name, int width, int height, int nStates, bool framesAreHorizontal)
{
  // The empty picture has scale 1, so its size in points equals width and height.
  std::shared_ptr<const APIBitmap> picture = APIBitmap::MakeEmpty(width, height, 1);
  if (!picture)
    return IBitmap();
  return IBitmap(picture, name != nullptr ? name : "", nStates, framesAreHorizontal);
}

bool IGraphics::LoadFont(const char* fontID, const char* fileName)
{
  if (fontID == nullptr || fileName == nullptr)
    return false;
  // An ID already loaded succeeds without reading anything, even if fileName differs.
  if (mFonts.count(fontID) != 0)
    return true;
  std::vector<unsigned char> bytes;
  std::unique_ptr<FontFace> face;
  if (mLocator.Read(fileName, ResourceLocator::TypeOf(fileName), bytes))
    face = FontFace::Create(std::move(bytes));
  if (!face)
  {
    // Pictures and fonts share one reported set, so a picture and a font with the same name are
    // reported only once between them.
    if (mReportedMissing.insert(fileName).second)
      std::fprintf(stderr, "igraphics: font \"%s\" not found; texts use the default face\n", fileName);
    return false;
  }
  mFonts[fontID] = std::move(face);
  // Texts in this ID were drawn in the default face until now, so everything is redrawn.
  mNeedsRedraw = true;
  return true;
}

IControl* IGraphics::GetMouseControl(float x, float y) const
{
  // The handle is checked first, and only for being hidden.
  if (mCornerResizer && !mCornerResizer->IsHidden() && mCornerResizer->IsHit(x, y))
    return mCornerResizer.get();
  // Searching from the last attached control back finds the one drawn on top first.
  for (auto it = mControls.rbegin(); it != mControls.rend(); ++it)
  {
    const IControl& control = **it;
    if (control.IsHidden() || control.IsDisabled() || control.GetIgnoreMouse())
      continue;
    if (control.IsHit(x, y))
      return it->get();
  }
  return nullptr;
}

IControl* IGraphics::RoutePress(float x, float y, const IMouseMod& mod, bool doubleClick)
{
  mMouseX = x;
  mMouseY = y;
  // Any press hides the tooltip until the pointer moves again.
  HideTooltipUntilHover();
  if (mTextEntry)
  {
    if (mTextEntry->GetBounds().Contains(x, y))
    {
      // Inside the prompt, a single press goes to the prompt and starts a drag within it; the
      // second press of a double-click reaches nothing.
      if (!doubleClick)
      {
        mTextEntry->OnMouseDown(x, y);
        mTextEntryDragging = true;
        mNeedsRedraw = true;
      }
      return nullptr;
    }
    // As a text field that loses its focus: the typed text is confirmed, and the press that closed
    // the prompt (with the second press of a double-click it begins) reaches no control.
    CommitTextEntry();
    mPressClosedPrompt = true;
    return nullptr;
  }
  IControl* control = GetMouseControl(x, y);
  if (control == nullptr)
    return nullptr;
  const int paramIdx = control->GetParamIdx();
  // A right press on a parameter's control opens the control's context menu, which is empty here.
  if (mod.R && paramIdx != kNoParameter)
    return nullptr;
  // The control holds the mouse until the release. The gesture begins here and ends in
  // ReleaseCapture, both for value 0's parameter.
  mCapturedControl = control;
  if (paramIdx != kNoParameter)
    mDelegate.BeginInformHostOfParamChangeFromUI(paramIdx);
  return control;
}

void IGraphics::OnMouseDown(float x, float y, const IMouseMod& mod)
{
  // Reset on each single press, so only the press that closed the prompt can swallow the
  // double-click that follows it.
  mPressClosedPrompt = false;
  if (IControl* control = RoutePress(x, y, mod, false))
    control->OnMouseDown(x, y, mod);
}

void IGraphics::OnMouseUp(float x, float y, const IMouseMod& mod)
{
  mMouseX = x;
  mMouseY = y;
  // A release after dragging inside the prompt ends that drag and reaches no control.
  if (mTextEntryDragging)
  {
    mTextEntryDragging = false;
    return;
  }
  ReleaseCapture(mod, x, y);
}

void IGraphics::ReleaseCapture(const IMouseMod& mod, float x, float y)
{
  IControl* control = mCapturedControl;
  if (control == nullptr)
    return;
  control->OnMouseUp(x, y, mod);
  // Capture is cleared only after OnMouseUp, so during its release the control still ignores
  // values from the delegate.
  mCapturedControl = nullptr;
  const int paramIdx = control->GetParamIdx();
  if (paramIdx != kNoParameter)
    mDelegate.EndInformHostOfParamChangeFromUI(paramIdx);
  // The gesture may have ended over another control, or resized the editor under the pointer.
  IMouseMod hover = mod;
  // The buttons are cleared because the hover that follows the release has no button down.
  hover.L = hover.R = false;
  FollowPointer(x, y, hover);
}

void IGraphics::OnMouseDrag(float x, float y, float dX, float dY, const IMouseMod& mod)
{
  mMouseX = x;
  mMouseY = y;
  if (mTextEntryDragging && mTextEntry)
  {
    mTextEntry->OnMouseDrag(x, y);
    mNeedsRedraw = true;
    return;
  }
  // Drags go only to the captured control, even once the pointer has left it.
  if (mCapturedControl != nullptr)
    mCapturedControl->OnMouseDrag(x, y, dX, dY, mod);
}

void IGraphics::OnMouseDblClick(float x, float y, const IMouseMod& mod)
{
  // The press of this double-click closed the prompt, so the double-click reaches no control, and
  // the flag is used up.
  if (mPressClosedPrompt)
  {
    mPressClosedPrompt = false;
    return;
  }
  if (IControl* control = RoutePress(x, y, mod, true))
    control->OnMouseDblClick(x, y, mod);
}

void IGraphics::OnMouseWheel(float x, float y, const IMouseMod& mod, float d)
{
  // The open value prompt is modal: nothing beneath it moves until it is closed.
  if (mTextEntry)
    return;
  IControl* control = GetMouseControl(x, y);
  // No wheel input while a control holds the mouse.
  if (control == nullptr || mCapturedControl != nullptr)
    return;
  const int paramIdx = control->GetParamIdx();
  // The wheel change is sent as one host gesture.
  if (paramIdx != kNoParameter)
    mDelegate.BeginInformHostOfParamChangeFromUI(paramIdx);
  control->OnMouseWheel(x, y, mod, d);
  if (paramIdx != kNoParameter)
    mDelegate.EndInformHostOfParamChangeFromUI(paramIdx);
}

void IGraphics::OnMouseOver(float x, float y, const IMouseMod& mod)
{
  mMouseX = x;
  mMouseY = y;
  if (!mEnableMouseOver)
    return;
  // Moving the pointer shows the tooltip again after a press hid it, but not while a control holds
  // the mouse or a prompt is open.
  if (mCapturedControl == nullptr && !mTextEntry && mTooltipHidden)
  {
    mTooltipHidden = false;
    mNeedsRedraw = true;
  }
  TrackMouseOver(x, y, mod);
}

void IGraphics::FollowPointer(float x, float y, const IMouseMod& mod)
{
  // Tracks again only when the control under the pointer has changed, so an unchanged control gets
  // no extra OnMouseOver.
  if (GetMouseControl(x, y) != mMouseOverControl)
    TrackMouseOver(x, y, mod);
}

void IGraphics::TrackMouseOver(float x, float y, const IMouseMod& mod)
{
  if (!mEnableMouseOver)
    return;
  // Tooltips are compared by pointer before and after. Any shown tooltip also causes a redraw,
  // since it moves with the pointer.
  const char* tooltipBefore = GetShownTooltip();
  IControl* control = GetMouseControl(x, y);
  if (control != mMouseOverControl)
  {
    // The old control gets OnMouseOut before the new one gets OnMouseOver.
    if (mMouseOverControl != nullptr)
      mMouseOverControl->OnMouseOut();
    mMouseOverControl = control;
  }
  if (control != nullptr)
    control->OnMouseOver(x, y, mod);
  if (GetShownTooltip() != tooltipBefore || tooltipBefore != nullptr)
    mNeedsRedraw = true; // the tooltip follows the pointer
}

void IGraphics::OnMouseOut()
{
  const bool hadTooltip = GetShownTooltip() != nullptr;
  // A tooltip shown before the pointer left disappears, so it needs a redraw.
  if (mMouseOverControl != nullptr)
    mMouseOverControl->OnMouseOut();
  mMouseOverControl = nullptr;
  if (hadTooltip)
    mNeedsRedraw = true;
}

bool IGraphics::OnKeyDown(const IKeyPress& key)
{
  // Keys are taken only while the prompt is open; otherwise false is returned.
  if (!mTextEntry)
    return false;
  if (key.VK == kVK_RETURN)
    CommitTextEntry();
  else if (key.VK == kVK_ESCAPE)
    CancelTextEntry();
  else
    mTextEntry->OnKey(key);
  mNeedsRedraw = true;
  return true;
}

// Losing focus confirms the prompt, like a press outside it.
void IGraphics::OnFocusLost() { CommitTextEntry(); }

void IGraphics::EnableMouseOver(bool enable)
{
  mEnableMouseOver = enable;
  // Turning hover off also ends the current hover, so no control stays marked as under the
  // pointer.
  if (!enable)
    OnMouseOut();
}

void IGraphics::EnableTooltips(bool enable)
{
  mEnableTooltips = enable;
  mNeedsRedraw = true;
}

const char* IGraphics::GetShownTooltip() const
{
  // A hovered control with no tooltip text also gives null, through GetTooltip.
  if (!mEnableTooltips || !mEnableMouseOver || mTooltipHidden || mMouseOverControl == nullptr ||
      mMouseOverControl->IsHidden())
    return nullptr;
  return mMouseOverControl->GetTooltip();
}

void IGraphics::CreateTextEntry(IControl& control, const IText& text, const IRECT& bounds, const char* str, int valIdx)
{
  // Only one prompt at a time: an open prompt is confirmed first, which may set another control's
  // value.
  if (mTextEntry)
    CommitTextEntry();
  HideTooltipUntilHover();
  mTextEntry = std::make_unique<ITextEntry>(*this, control, text, bounds, str, valIdx);
  mNeedsRedraw = true;
}

void IGraphics::HideTooltipUntilHover()
{
  if (GetShownTooltip() != nullptr)
    mNeedsRedraw = true;
  mTooltipHidden = true;
}

void IGraphics::CommitTextEntry()
{
  if (!mTextEntry)
    return;
  // The entry is moved out of mTextEntry before the control is called, so a prompt opened from the
  // completion does not find this one and confirm it again.
  const std::unique_ptr<ITextEntry> entry = std::move(mTextEntry);
  mTextEntryDragging = false;
  mNeedsRedraw = true;
  // The text a prompt opens with is the value's display, rounded: confirmed as it is, it would move
  // the value to the rounding.
  if (entry->Edited())
    entry->GetControl().OnTextEntryCompletion(entry->GetString().c_str(), entry->GetValIdx());
}

void IGraphics::CancelTextEntry()
{
  mTextEntry.reset();
  mTextEntryDragging = false;
  mNeedsRedraw = true;
}

bool IGraphics::IsDirty() const
{
  if (mNeedsRedraw || (mCornerResizer && mCornerResizer->IsDirty()))
    return true;
  // The frame is needed if any control, the handle or the context itself is marked.
  return std::any_of(mControls.begin(), mControls.end(), [](const auto& c) { return c->IsDirty(); });
}

void IGraphics::SetAllControlsDirty()
{
  for (auto& control : mControls)
    control->SetDirty(false);
  mNeedsRedraw = true;
}

void IGraphics::Draw(cairo_t* cr)
{
  mCairo = cr;
  cairo_save(cr);
  // The whole surface is cleared to opaque black before any control draws.
  cairo_set_source_rgb(cr, 0.0, 0.0, 0.0);
  cairo_paint(cr);
  // Converts layout units to device pixels: draw scale 1.5 on screen scale 2 gives 3 pixels per
  // unit.
  const double scale = static_cast<double>(mDrawScale) * static_cast<double>(mScreenScale);
  cairo_scale(cr, scale, scale);
  for (auto& control : mControls)
  {
    if (!control->IsHidden())
      control->Draw(*this);
    // Resets the clip after each control, so a clip one control sets does not reach the next.
    PathClipRegion();
    // Cleared for hidden controls too, so IsDirty is false after the frame.
    control->ClearDirty();
  }
  // Drawing order is stacking order: controls, then the handle, then the prompt, then the tooltip
  // on top.
  if (mCornerResizer)
  {
    if (!mCornerResizer->IsHidden())
      mCornerResizer->Draw(*this);
    PathClipRegion();
    mCornerResizer->ClearDirty();
  }
  if (mTextEntry)
  {
    mTextEntry->Draw(*this);
    PathClipRegion();
  }
  if (const char* tooltip = GetShownTooltip())
    DrawTooltip(tooltip);
  cairo_restore(cr);
  mCairo = nullptr;
  mNeedsRedraw = false;
}

void IGraphics::PathClipRegion(const IRECT& bounds)
{
  if (mCairo == nullptr)
    return;
  // The save made by the previous clip is restored first, so clips replace each other rather than
  // nest; an empty rectangle just removes the clip.
  if (mClipped)
    cairo_restore(mCairo);
  mClipped = !bounds.Empty();
  if (!mClipped)
    return;
  cairo_save(mCairo);
  cairo_rectangle(mCairo, bounds.L, bounds.T, bounds.W(), bounds.H());
  cairo_clip(mCairo);
}

void IGraphics::DrawTooltip(const char* tooltip)
{
  const IRECT size = MeasureText(kTooltipText, tooltip);
  const float w = size.W() + 8.f;
  const float h = size.H() + 4.f;
  // The tooltip starts 12 points right of the pointer and moves left to stay within the editor's
  // width.
  float left = std::min(mMouseX + 12.f, static_cast<float>(mWidth) - w);
  float top = mMouseY + 16.f;
  // A box that would run past the bottom goes above the pointer instead.
  if (top + h > static_cast<float>(mHeight))
    top = mMouseY - 4.f - h;
  // Kept inside the top and left edges last, even when the box is larger than the editor.
  left = std::max(left, 0.f);
  top = std::max(top, 0.f);
  const IRECT box(left, top, left + w, top + h);
  FillRect(kTooltipBGColor, box);
  DrawRect(COLOR_GRAY, box);
  DrawText(kTooltipText, tooltip, IRECT(box.L + 4.f, box.T, box.R, box.B));
}

void IGraphics::SetColor(cairo_t* cr, const IColor& color, const IBlend* pBlend) const
{
  const double weight = pBlend != nullptr ? std::clamp(pBlend->mWeight, 0.f, 1.f) : 1.0;
  // The blend weight multiplies alpha: alpha 255 at weight 0.5 gives half opacity.
  cairo_set_source_rgba(cr, color.R / 255.0, color.G / 255.0, color.B / 255.0, color.A / 255.0 * weight);
}

// A text's size is the height of its line, ascent plus descent, as the platform's text layer measures
// it, not the font's em: the editors' layouts are made for that. (In a font with tall ascenders a
// size-17 text has an em of about 12.)
void IGraphics::SelectFont(cairo_t* cr, const IText& text) const
{
  const auto font = mFonts.find(text.mFont);
  double linePerEm = 0.0;
  if (font != mFonts.end())
  {
    cairo_set_font_face(cr, font->second->GetCairoFace());
    linePerEm = font->second->LineHeightPerEm();
  }
  else
  {
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    // Measured at a large size, where rounding of the metrics does not matter.
    constexpr double kProbeSize = 100.0;
    cairo_set_font_size(cr, kProbeSize);
    cairo_font_extents_t fe;
    cairo_font_extents(cr, &fe);
    linePerEm = (fe.ascent + fe.descent) / kProbeSize;
  }
  // Cairo's size is the em, so the line height is divided by line height per em: a size-17 text
  // with a line of 1.4 em gets an em of about 12.1. A zero ratio uses the size as the em.
  cairo_set_font_size(cr, linePerEm > 0.0 ? text.mSize / linePerEm : text.mSize);
  // Unhinted outlines and unrounded advances: hinting fits each glyph and its advance to whole
  // pixels, which spaces letters unevenly and swallows the spaces of small texts (the editor at its
  // smallest draw scale).
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_set_font_options(cr, options);
  cairo_font_options_destroy(options);
}

void IGraphics::DrawBitmap(const IBitmap& bitmap, const IRECT& bounds, int srcX, int srcY, const IBlend* pBlend)
{
  const APIBitmap* picture = bitmap.GetAPIBitmap();
  if (mCairo == nullptr || picture == nullptr || bounds.Empty())
    return;
  const double weight = pBlend != nullptr ? std::clamp(pBlend->mWeight, 0.f, 1.f) : 1.0;
  cairo_save(mCairo);
  cairo_rectangle(mCairo, bounds.L, bounds.T, bounds.W(), bounds.H());
  cairo_clip(mCairo);
  // Shifting by minus the source offset puts the frame's top-left at the bounds' top-left, and the
  // clip shows only that area.
  cairo_translate(mCairo, bounds.L - static_cast<double>(srcX), bounds.T - static_cast<double>(srcY));
  const double toPoints = 1.0 / picture->GetScale();
  // A picture has scale times as many pixels as points, so a scale-2 picture is drawn at half size
  // and fills the same points.
  cairo_scale(mCairo, toPoints, toPoints);
  cairo_set_source_surface(mCairo, picture->GetSurface(), 0.0, 0.0);
  cairo_paint_with_alpha(mCairo, weight);
  cairo_restore(mCairo);
}

void IGraphics::DrawBitmap(const IBitmap& bitmap, const IRECT& bounds, int frame, const IBlend* pBlend)
{
  // Frames are numbered from 1; a frame out of range becomes the first or the last.
  const int f = std::clamp(frame, 1, bitmap.N()) - 1;
  // Example: frame 3 of a horizontal strip with frames 40 wide starts at x 80.
  const int srcX = bitmap.GetFramesAreHorizontal() ? f * bitmap.FW() : 0;
  const int srcY = bitmap.GetFramesAreHorizontal() ? 0 : f * bitmap.FH();
  // The drawn area is never larger than one frame, so no neighbouring frame shows.
  const IRECT r(bounds.L, bounds.T, bounds.L + std::min(bounds.W(), static_cast<float>(bitmap.FW())),
                bounds.T + std::min(bounds.H(), static_cast<float>(bitmap.FH())));
  DrawBitmap(bitmap, r, srcX, srcY, pBlend);
}

void IGraphics::DrawText(const IText& text, const char* str, const IRECT& bounds, const IBlend* pBlend)
{
  if (mCairo == nullptr || str == nullptr || *str == '\0')
    return;
  cairo_save(mCairo);
  SelectFont(mCairo, text);
  cairo_text_extents_t te;
  cairo_font_extents_t fe;
  cairo_text_extents(mCairo, str, &te);
  cairo_font_extents(mCairo, &fe);
  double x = bounds.L;
  // Alignment uses x_advance, the pen's movement, rather than the ink extents.
  if (text.mAlign == EAlign::Center)
    x = bounds.MW() - 0.5 * te.x_advance;
  else if (text.mAlign == EAlign::Far)
    x = bounds.R - te.x_advance;
  // The baseline sits at mid-height plus half of ascent minus descent, which centres the line box
  // of ascent plus descent.
  double y = bounds.MH() + 0.5 * (fe.ascent - fe.descent);
  if (text.mVAlign == EVAlign::Top)
    y = bounds.T + fe.ascent;
  else if (text.mVAlign == EVAlign::Bottom)
    y = bounds.B - fe.descent;
  SetColor(mCairo, text.mFGColor, pBlend);
  // Rotation is about the centre of the bounds, and rotated text skips baseline snapping.
  if (text.mAngle != 0.f)
  {
    cairo_translate(mCairo, bounds.MW(), bounds.MH());
    cairo_rotate(mCairo, text.mAngle * kPi / 180.0);
    cairo_translate(mCairo, -bounds.MW(), -bounds.MH());
  }
  else
  {
    // The baseline on a whole device pixel keeps the feet of the letters sharp; along the line the
    // glyphs stay at their exact positions.
    double deviceX = x;
    double deviceY = y;
    cairo_user_to_device(mCairo, &deviceX, &deviceY);
    deviceY = std::round(deviceY);
    cairo_device_to_user(mCairo, &deviceX, &deviceY);
    y = deviceY;
  }
  // Filled as outlines: the glyph renderer would put every glyph on a whole pixel.
  cairo_move_to(mCairo, x, y);
  cairo_text_path(mCairo, str);
  cairo_fill(mCairo);
  cairo_restore(mCairo);
}

IRECT IGraphics::MeasureText(const IText& text, const char* str) const
{
  // Null or empty text measures as an empty rectangle at 0, 0.
  if (str == nullptr || *str == '\0')
    return IRECT();
  cairo_save(mMeasureCairo);
  SelectFont(mMeasureCairo, text);
  cairo_text_extents_t te;
  cairo_font_extents_t fe;
  cairo_text_extents(mMeasureCairo, str, &te);
  cairo_font_extents(mMeasureCairo, &fe);
  cairo_restore(mMeasureCairo);
  // Width is the advance and height is the line height, matching how DrawText places text.
  return IRECT(0.f, 0.f, static_cast<float>(te.x_advance), static_cast<float>(fe.ascent + fe.descent));
}

void IGraphics::FillRect(const IColor& color, const IRECT& bounds, const IBlend* pBlend)
{
  if (mCairo == nullptr)
    return;
  SetColor(mCairo, color, pBlend);
  cairo_rectangle(mCairo, bounds.L, bounds.T, bounds.W(), bounds.H());
  cairo_fill(mCairo);
}

void IGraphics::DrawRect(const IColor& color, const IRECT& bounds, const IBlend* pBlend, float thickness)
{
  if (mCairo == nullptr)
    return;
  // The stroke is inset by half its width so it stays inside bounds: with thickness 2 the path
  // lies 1 unit in.
  const double half = 0.5 * thickness;
  SetColor(mCairo, color, pBlend);
  cairo_set_line_width(mCairo, thickness);
  cairo_rectangle(mCairo, bounds.L + half, bounds.T + half, bounds.W() - thickness, bounds.H() - thickness);
  cairo_stroke(mCairo);
}

void IGraphics::EllipsePath(const IRECT& bounds, float inset) const
{
  cairo_save(mCairo);
  cairo_translate(mCairo, bounds.MW(), bounds.MH());
  // The inset shrinks both diameters, and DrawEllipse passes its thickness so the stroke stays
  // within bounds. The path keeps its shape after the restore, but the stroke is drawn with the
  // unscaled matrix, so its width does not vary around the ellipse.
  cairo_scale(mCairo, 0.5 * (bounds.W() - inset), 0.5 * (bounds.H() - inset));
  cairo_arc(mCairo, 0.0, 0.0, 1.0, 0.0, 2.0 * kPi);
  cairo_restore(mCairo);
}

void IGraphics::FillEllipse(const IColor& color, const IRECT& bounds, const IBlend* pBlend)
{
  if (mCairo == nullptr || bounds.Empty())
    return;
  EllipsePath(bounds, 0.f);
  SetColor(mCairo, color, pBlend);
  cairo_fill(mCairo);
}

void IGraphics::DrawEllipse(const IColor& color, const IRECT& bounds, const IBlend* pBlend, float thickness)
{
  if (mCairo == nullptr || bounds.Empty())
    return;
  EllipsePath(bounds, thickness);
  SetColor(mCairo, color, pBlend);
  cairo_set_line_width(mCairo, thickness);
  cairo_stroke(mCairo);
}

void IGraphics::FillTriangle(const IColor& color, float x1, float y1, float x2, float y2, float x3, float y3,
                             const IBlend* pBlend)
{
  if (mCairo == nullptr)
    return;
  SetColor(mCairo, color, pBlend);
  cairo_move_to(mCairo, x1, y1);
  cairo_line_to(mCairo, x2, y2);
  cairo_line_to(mCairo, x3, y3);
  cairo_close_path(mCairo);
  cairo_fill(mCairo);
}

void IGraphics::DrawLine(const IColor& color, float x1, float y1, float x2, float y2, const IBlend* pBlend,
                         float thickness)
{
  if (mCairo == nullptr)
    return;
  SetColor(mCairo, color, pBlend);
  cairo_set_line_width(mCairo, thickness);
  cairo_move_to(mCairo, x1, y1);
  cairo_line_to(mCairo, x2, y2);
  cairo_stroke(mCairo);
}

} // namespace iplug::igraphics

#pragma once

#include "igraphics/IGraphics.h"
#include "igraphics/IGraphicsHeadless.h"
#include "iplug/IEditorDelegate.h"

#include <functional>
#include <string>
#include <utility>

namespace iplug::igraphics
{

// The editor delegate of a plug-in with a graphics editor: it holds the two functions the plug-in
// installs, one that creates the graphics context and one that lays out the controls; the platform
// calls both each time the host opens a view. It owns the open editor's graphics context and
// remembers the editor's size and draw scale from one opening to the next.
class IGEditorDelegate : public IEditorDelegate
{
public:
  using MakeGraphicsFunc = std::function<IGraphics*()>;
  using LayoutFunc = std::function<void(IGraphics*)>;

  explicit IGEditorDelegate(int nParams) : IEditorDelegate(nParams) {}
  ~IGEditorDelegate() override { CloseWindow(); }

  // The graphics context of the open editor, or nullptr. [user-interface thread]
  IGraphics* GetUI() const { return mGraphics; }

  // The host asks for the editor's view inside pParent. Makes a new graphics context (given the
  // editor's size limits, window title and class, then resized to the size and draw scale the previous
  // editor closed with), opens its window, runs the layout, then hands every parameter to the editor
  // side (OnUIOpen). Returns the window's handle, or nullptr (and no editor) when no context or
  // window could be made. An editor still open is closed first. [user-interface thread]
  void* OpenWindow(void* pParent)
  {
    CloseWindow();
    mGraphics = CreateGraphics();
    if (mGraphics == nullptr)
      return nullptr;
    if (mHasSizeLimits)
      mGraphics->SetSizeConstraints(mMinWidth, mMaxWidth, mMinHeight, mMaxHeight);
    mGraphics->SetWindowTitle(mWindowTitle);
    mGraphics->SetWindowClass(mWindowInstanceName, mWindowClassName);
    if (mHasLastSize)
      mGraphics->Resize(mLastWidth, mLastHeight, mLastScale);
    void* view = mGraphics->OpenWindow(pParent);
    if (view == nullptr)
    {
      delete mGraphics;
      mGraphics = nullptr;
      return nullptr;
    }
    LayoutUI(mGraphics);
    OnUIOpen();
    return view;
  }

  // The host asks for the editor without a window, to have it drawn into images: as OpenWindow, with
  // the graphics factory asked for an offscreen context (OffscreenRequested), then the draw scale
  // applied (kept within the editor's size and draw-scale limits). Returns the context, or nullptr
  // (and no editor) when the factory made no offscreen context. [user-interface thread]
  IGraphicsHeadless* OpenOffscreen(float drawScale)
  {
    mOffscreenRequested = true;
    const void* view = OpenWindow(nullptr);
    mOffscreenRequested = false;
    auto* offscreen = dynamic_cast<IGraphicsHeadless*>(mGraphics);
    if (view == nullptr || offscreen == nullptr)
    {
      CloseWindow();
      return nullptr;
    }
    mOffscreenOpen = true;
    offscreen->Resize(offscreen->Width(), offscreen->Height(), drawScale);
    return offscreen;
  }

  // True while OpenOffscreen has the graphics factory make its context: the factory then makes one
  // that draws into an image instead of a window. [user-interface thread]
  bool OffscreenRequested() const { return mOffscreenRequested; }

  // The host closes the view: remembers the editor's size and draw scale (not those of an offscreen
  // view, so that a host's picture does not change the user's window) and deletes the context with
  // all its controls. Nothing happens when no editor is open. [user-interface thread]
  void CloseWindow()
  {
    if (mGraphics == nullptr)
      return;
    if (!mOffscreenOpen)
    {
      mLastWidth = mGraphics->Width();
      mLastHeight = mGraphics->Height();
      mLastScale = mGraphics->GetDrawScale();
      mHasLastSize = true;
    }
    mOffscreenOpen = false;
    IGraphics* graphics = mGraphics;
    mGraphics = nullptr;
    graphics->CloseWindow();
    delete graphics;
  }

  // Limits of the editor's window size in points, which every editor opened from now on keeps at
  // each resize (IGraphics::SetSizeConstraints). None until set.
  void SetEditorSizeLimits(int minWidth, int maxWidth, int minHeight, int maxHeight)
  {
    mHasSizeLimits = true;
    mMinWidth = minWidth;
    mMaxWidth = maxWidth;
    mMinHeight = minHeight;
    mMaxHeight = maxHeight;
  }

  // The title of the editor's window when the platform makes it top-level (no host window to sit in).
  void SetEditorWindowTitle(std::string title) { mWindowTitle = std::move(title); }
  // The class of that window, by which a desktop groups and remembers it (IGraphics::SetWindowClass).
  void SetEditorWindowClass(std::string instanceName, std::string className)
  {
    mWindowInstanceName = std::move(instanceName);
    mWindowClassName = std::move(className);
  }

  // The installed graphics factory's context, or nullptr when none is installed.
  IGraphics* CreateGraphics() { return mMakeGraphicsFunc ? mMakeGraphicsFunc() : nullptr; }
  // Runs the installed layout function on the context.
  void LayoutUI(IGraphics* pGraphics)
  {
    if (mLayoutFunc)
      mLayoutFunc(pGraphics);
  }

  // Hands a value to the editor side: every control bound to the parameter takes it (when an editor
  // is open), then OnParamChangeUI runs with source kDelegate. [user-interface thread]
  void SendParameterValueFromDelegate(int paramIdx, double value, bool normalized) override
  {
    if (mGraphics != nullptr && paramIdx >= 0 && paramIdx < NParams())
    {
      const double n = normalized ? value : GetParam(paramIdx)->ToNormalized(value);
      mGraphics->ForControlWithParam(paramIdx, [n](IControl& control, int valIdx) { control.SetValueFromDelegate(n, valIdx); });
    }
    IEditorDelegate::SendParameterValueFromDelegate(paramIdx, value, normalized);
  }

  // The editor changed its window size (corner handle): the new size in screen points, which the
  // host wrapper passes on to the host. [user-interface thread]
  virtual void EditorResizeFromUI(int viewWidth, int viewHeight)
  {
    mViewWidth = viewWidth;
    mViewHeight = viewHeight;
  }
  // The window size last reported by the editor, 0 before any.
  int GetViewWidth() const { return mViewWidth; }
  int GetViewHeight() const { return mViewHeight; }

  MakeGraphicsFunc mMakeGraphicsFunc;
  LayoutFunc mLayoutFunc;

protected:
  IGraphics* mGraphics = nullptr;

private:
  bool mOffscreenRequested = false;
  bool mOffscreenOpen = false; // the open editor came from OpenOffscreen
  bool mHasLastSize = false;
  std::string mWindowTitle;
  std::string mWindowInstanceName;
  std::string mWindowClassName;
  bool mHasSizeLimits = false;
  int mMinWidth = 0;
  int mMaxWidth = 0;
  int mMinHeight = 0;
  int mMaxHeight = 0;
  int mLastWidth = 0;
  int mLastHeight = 0;
  float mLastScale = 1.f;
  int mViewWidth = 0;
  int mViewHeight = 0;
};

} // namespace iplug::igraphics

#pragma once

#include "igraphics/IGraphics.h"
#include "igraphics/XErrorTrap.h"
#include "iplug/Timer.h"

#include <memory>
#include <string>
#include <string_view>

typedef struct _XDisplay Display;
typedef struct _XIM* XIM;
typedef struct _XIC* XIC;
union _XEvent;

namespace iplug::igraphics
{

// The graphics context in an X11 window: a child of the host's window (its X window id passed as the
// parent) or, when there is none, a top-level window carrying the context's window title and class,
// and as size hints the smallest and largest window the editor's limits allow. A top-level
// window resized from outside (by the window manager or another program) takes the largest draw scale that
// fits the new size within those limits, and the window is then made the editor's size again, so
// that no margin is left. The view's own frame timer (the fps given at construction) handles the
// window's events and redraws what changed; the host's user-interface loop runs the timers
// (iplug::Timer::RunDue). The display scale is the X resources' Xft.dpi over 96 when set, else 1.
// Mouse: left and right buttons, double-clicks (a second press within 400 ms and 4 pixels), the
// wheel, Shift, Control and Alt (Mod1). Keys are read through the display's input method as UTF-8
// (compose sequences included), or from their keysyms when no input method can be opened. Losing
// the keyboard focus confirms an open value prompt, as a press outside it does; a keyboard grab
// (a window manager's key binding, a menu) takes the keys only for a while and confirms nothing.
// [user-interface thread]
class IGraphicsX11 : public IGraphics
{
public:
  static constexpr unsigned long kDoubleClickMs = 400;
  static constexpr int kDoubleClickPixels = 4;

  IGraphicsX11(IGEditorDelegate& dlg, int w, int h, int fps = 0, float scale = 1.f);
  ~IGraphicsX11() override;

  // Connects to the display named by $DISPLAY and makes the window; returns the X window id as the
  // handle, nullptr when there is no display or the window cannot be made.
  void* OpenWindow(void* pParent) override;
  void CloseWindow() override;
  void HideMouseCursor(bool hide = true, bool lock = true) override;
  void SetMouseCursor(ECursor cursor) override;

  // One frame: handles every pending event of the window, then redraws when something changed.
  void ProcessFrame();
  // The window manager asked to close a top-level window, or the window is gone (destroyed by
  // another program); the host decides.
  bool CloseRequested() const override { return mCloseRequested || mWindowGone; }
  Display* GetDisplay() const { return mDisplay; }
  unsigned long GetWindow() const { return mWindow; }
  int WindowPixelWidth() const;
  int WindowPixelHeight() const;

  // The text a key typed, as UTF-8, without an input method: its keysym's character (a Latin-1 keysym
  // or a Unicode keysym, 0x01000000 plus the code point), else the ASCII text XLookupString gave for
  // it (lookedUp: the keypad's digits and signs); "" for a key that types nothing.
  static std::string KeysymText(unsigned long keysym, std::string_view lookedUp);

protected:
  void OnWindowResized() override;
  void OnSizeLimitsChanged() override;

private:
  void HandleEvent(const _XEvent& event);
  // A focus change on the window or the top-level it lives in.
  void HandleFocusOut(const _XEvent& event);
  // Whether key presses reach the window: it has the focus, or the pointer is in it while the
  // focus is on one of its ancestors or follows the pointer.
  bool KeyboardReachesWindow() const;
  // The errors trapped since the last look: those of a window that is gone are its own; any other
  // is reported.
  void CheckErrors();
  // The window can be drawn into and asked things of.
  bool WindowUsable() const { return mDisplay != nullptr && !mWindowGone; }
  void HandleKeyPress(const _XEvent& event);
  // The input method and the window's input context, when the display has one to offer.
  void OpenInputContext();
  void CloseInputContext();
  void SetTitle(const std::string& title);
  void SetClass(const std::string& instanceName, const std::string& className);
  // Window pixels of points at a draw scale.
  int ToPixels(int points, float drawScale) const;
  // The window manager's size hints of a top-level window: its smallest and largest size.
  void UpdateSizeHints();
  // Asks for the window at the editor's size.
  void ResizeWindowToEditor();
  // A top-level window found at width x height pixels: the editor follows within its limits.
  void FollowWindowSize(int width, int height);
  void Paint();
  float ToLayout(int pixels) const;
  void ApplyCursor();

  Display* mDisplay = nullptr;
  unsigned long mWindow = 0;
  XIM mInputMethod = nullptr;
  XIC mInputContext = nullptr;
  unsigned long mDeleteAtom = 0;
  unsigned long mBlankCursor = 0;
  unsigned long mShapeCursors[3] = {0, 0, 0};
  cairo_surface_t* mWindowSurface = nullptr;
  cairo_surface_t* mBackBuffer = nullptr;
  std::unique_ptr<iplug::Timer> mFrameTimer;
  ECursor mCursor = ECursor::ARROW;
  bool mCursorHidden = false;
  bool mCursorLocked = false;
  int mLockX = 0; // window pixels
  int mLockY = 0;
  int mLastX = 0; // window pixels of the last pointer event
  int mLastY = 0;
  unsigned int mLastPressButton = 0;
  unsigned long mLastPressTime = 0;
  int mLastPressX = -1000;
  int mLastPressY = -1000;
  bool mExposed = false;
  bool mCloseRequested = false;
  bool mTopLevel = false;
  // In a host's window: the ancestor that is a child of the root (the host's top-level, or the
  // window manager's frame around it), whose focus changes are watched; else 0.
  unsigned long mHostTopLevel = 0;
  // A focus change since the last frame may have taken the keyboard.
  bool mFocusMayBeLost = false;
  // Destroyed by another program.
  bool mWindowGone = false;
  XErrorTrap::Log mErrors;
  bool mTrapped = false; // mErrors is watched
  // The request number of the last resize asked for: a configuration reported before it is stale.
  unsigned long mResizeSerial = 0;
  bool mConfigured = false; // a configuration since the last frame, of this size:
  int mConfiguredWidth = 0;
  int mConfiguredHeight = 0;
  // The last size from outside that the editor answered; asked again, it is not answered again (a
  // window manager that holds the window at a size of its own is not fought).
  int mAnsweredWidth = -1;
  int mAnsweredHeight = -1;
  int mHintSizes[4] = {0, 0, 0, 0}; // smallest and largest width and height last hinted
};

} // namespace iplug::igraphics

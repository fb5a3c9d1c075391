#include "igraphics/IGraphicsX11.h"

#include "igraphics/Utf8.h"

#include <X11/Xlib.h>
#include <X11/Xresource.h>
#include <X11/Xutil.h>
#include <X11/cursorfont.h>
#include <X11/keysym.h>
#include <cairo-xlib.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <limits>

namespace iplug::igraphics
{

namespace
{
// Xft.dpi over 96 when the X resources set it, else 1.
float ReadDisplayScale(Display* display)
{
  const char* resources = XResourceManagerString(display);
  if (resources == nullptr)
    return 1.f;
  XrmInitialize();
  XrmDatabase db = XrmGetStringDatabase(resources);
  if (db == nullptr)
    return 1.f;
  float scale = 1.f;
  char* type = nullptr;
  XrmValue value{};
  if (XrmGetResource(db, "Xft.dpi", "Xft.Dpi", &type, &value) == True && value.addr != nullptr)
  {
    const double dpi = std::atof(value.addr);
    if (dpi > 0.0)
      scale = static_cast<float>(dpi / 96.0);
  }
  XrmDestroyDatabase(db);
  return scale;
}

// Window trees deeper than this are not walked (a loop in a broken server's answers ends there).
constexpr int kMaxTreeDepth = 64;

// The ancestor of window that is a child of the root: the top-level window it lives in (or the
// window manager's frame around that); 0 when there is none.
Window TopLevelAncestor(Display* display, Window window)
{
  for (int depth = 0; depth < kMaxTreeDepth && window != 0; ++depth)
  {
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, window, &root, &parent, &children, &count) == 0)
      return 0;
    if (children != nullptr)
      XFree(children);
    if (window == root)
      return 0;
    if (parent == root)
      return window;
    window = parent;
  }
  return 0;
}

IMouseMod ModFromState(unsigned int state, unsigned int button)
{
  IMouseMod mod;
  mod.L = button == Button1 || (button == 0 && (state & Button1Mask) != 0);
  mod.R = button == Button3 || (button == 0 && (state & Button3Mask) != 0);
  mod.S = (state & ShiftMask) != 0;
  mod.C = (state & ControlMask) != 0;
  mod.A = (state & Mod1Mask) != 0;
  return mod;
}
} // namespace

IGraphicsX11::IGraphicsX11(IGEditorDelegate& dlg, int w, int h, int fps, float scale) : IGraphics(dlg, w, h, fps, scale) {}

IGraphicsX11::~IGraphicsX11() { CloseWindow(); }

int IGraphicsX11::ToPixels(int points, float drawScale) const
{
  return std::max(1,
                  static_cast<int>(std::lround(static_cast<double>(points) * drawScale * GetScreenScale())));
}

int IGraphicsX11::WindowPixelWidth() const { return ToPixels(Width(), GetDrawScale()); }

int IGraphicsX11::WindowPixelHeight() const { return ToPixels(Height(), GetDrawScale()); }

float IGraphicsX11::ToLayout(int pixels) const
{
  return static_cast<float>(pixels) / (GetDrawScale() * GetScreenScale());
}

void* IGraphicsX11::OpenWindow(void* pParent)
{
  if (mDisplay != nullptr)
    return reinterpret_cast<void*>(static_cast<uintptr_t>(mWindow));
  mDisplay = XOpenDisplay(nullptr);
  if (mDisplay == nullptr)
    return nullptr;
  mErrors = XErrorTrap::Log();
  mTrapped = XErrorTrap::Watch(mDisplay, &mErrors);
  mWindowGone = false;

  SetScreenScale(ReadDisplayScale(mDisplay));

  const int screen = DefaultScreen(mDisplay);
  const Window parent = pParent != nullptr ? static_cast<Window>(reinterpret_cast<uintptr_t>(pParent))
                                           : RootWindow(mDisplay, screen);
  XSetWindowAttributes attributes{};
  attributes.event_mask = ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask |
                          LeaveWindowMask | EnterWindowMask | KeyPressMask | FocusChangeMask |
                          StructureNotifyMask;
  attributes.background_pixel = BlackPixel(mDisplay, screen);
  mWindow = XCreateWindow(mDisplay, parent, 0, 0, static_cast<unsigned>(WindowPixelWidth()),
                          static_cast<unsigned>(WindowPixelHeight()), 0, CopyFromParent, InputOutput, CopyFromParent,
                          CWEventMask | CWBackPixel, &attributes);
  // A parent that is not there (errors no longer end the process) leaves no window to open in.
  XWindowAttributes made{};
  if (XGetWindowAttributes(mDisplay, mWindow, &made) == 0)
  {
    CloseWindow();
    return nullptr;
  }
  mTopLevel = pParent == nullptr;
  if (mTopLevel)
  {
    mDeleteAtom = XInternAtom(mDisplay, "WM_DELETE_WINDOW", False);
    Atom protocols[] = {mDeleteAtom};
    XSetWMProtocols(mDisplay, mWindow, protocols, 1);
    SetTitle(GetWindowTitle());
    SetClass(GetWindowInstanceName(), GetWindowClassName());
    UpdateSizeHints();
  }
  else
  {
    // The keys reach the editor through the host's top-level window: the focus leaving that window
    // takes them too, and the editor's own window may see nothing but a change of the pointer's.
    mHostTopLevel = TopLevelAncestor(mDisplay, parent);
    if (mHostTopLevel != 0)
      XSelectInput(mDisplay, mHostTopLevel, FocusChangeMask);
  }

  // A cursor without pixels, for hiding the pointer.
  static char empty[1] = {0};
  const Pixmap blank = XCreateBitmapFromData(mDisplay, mWindow, empty, 1, 1);
  XColor black{};
  mBlankCursor = XCreatePixmapCursor(mDisplay, blank, blank, &black, &black, 0, 0);
  XFreePixmap(mDisplay, blank);
  mShapeCursors[static_cast<int>(ECursor::ARROW)] = XCreateFontCursor(mDisplay, XC_left_ptr);
  mShapeCursors[static_cast<int>(ECursor::HAND)] = XCreateFontCursor(mDisplay, XC_hand2);
  mShapeCursors[static_cast<int>(ECursor::SIZENWSE)] = XCreateFontCursor(mDisplay, XC_bottom_right_corner);
  ApplyCursor();

  OpenInputContext();

  mWindowSurface = cairo_xlib_surface_create(mDisplay, mWindow, DefaultVisual(mDisplay, screen), WindowPixelWidth(),
                                             WindowPixelHeight());
  XMapWindow(mDisplay, mWindow);
  XFlush(mDisplay);

  const uint32_t interval = FPS() > 0 ? static_cast<uint32_t>(std::max(1, 1000 / FPS())) : 16u;
  mFrameTimer = iplug::Timer::Create([this](iplug::Timer&) { ProcessFrame(); }, interval);
  return reinterpret_cast<void*>(static_cast<uintptr_t>(mWindow));
}

// The display's input method, as the process's locale and Xlib's default modifiers choose it (the
// host's; a plug-in sets neither), turns key presses into text, compose sequences included.
void IGraphicsX11::OpenInputContext()
{
  mInputMethod = XOpenIM(mDisplay, nullptr, nullptr, nullptr);
  if (mInputMethod == nullptr)
    return;
  mInputContext = XCreateIC(mInputMethod, XNInputStyle, XIMPreeditNothing | XIMStatusNothing, XNClientWindow,
                            mWindow, XNFocusWindow, mWindow, nullptr);
  if (mInputContext == nullptr)
  {
    XCloseIM(mInputMethod);
    mInputMethod = nullptr;
    return;
  }
  // The events the input method needs to see besides ours.
  unsigned long filtered = 0;
  XGetICValues(mInputContext, XNFilterEvents, &filtered, nullptr);
  XWindowAttributes attributes{};
  XGetWindowAttributes(mDisplay, mWindow, &attributes);
  XSelectInput(mDisplay, mWindow, attributes.your_event_mask | static_cast<long>(filtered));
}

void IGraphicsX11::CloseInputContext()
{
  if (mInputContext != nullptr)
    XDestroyIC(mInputContext);
  if (mInputMethod != nullptr)
    XCloseIM(mInputMethod);
  mInputContext = nullptr;
  mInputMethod = nullptr;
}

std::string IGraphicsX11::KeysymText(unsigned long keysym, std::string_view lookedUp)
{
  char32_t c = 0;
  if ((keysym >= 0x20 && keysym <= 0x7E) || (keysym >= 0xA0 && keysym <= 0xFF))
    c = static_cast<char32_t>(keysym);
  else if ((keysym & 0xFF000000ul) == 0x01000000ul && (keysym & 0xFFFFFFul) <= 0x10FFFFul)
    c = static_cast<char32_t>(keysym & 0xFFFFFFul);
  std::string text;
  if (c != 0)
    AppendUtf8(text, c);
  else if (std::all_of(lookedUp.begin(), lookedUp.end(), [](char b) { return (b & 0x80) == 0; }))
    text = lookedUp;
  return text;
}

void IGraphicsX11::SetTitle(const std::string& title)
{
  if (title.empty())
    return;
  // WM_NAME for every window manager, _NET_WM_NAME (UTF-8) for those that prefer it.
  XStoreName(mDisplay, mWindow, title.c_str());
  XChangeProperty(mDisplay, mWindow, XInternAtom(mDisplay, "_NET_WM_NAME", False),
                  XInternAtom(mDisplay, "UTF8_STRING", False), 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(title.data()), static_cast<int>(title.size()));
}

void IGraphicsX11::SetClass(const std::string& instanceName, const std::string& className)
{
  if (instanceName.empty() && className.empty())
    return;
  std::string name = instanceName;
  std::string group = className;
  XClassHint hint{};
  hint.res_name = name.data();
  hint.res_class = group.data();
  XSetClassHint(mDisplay, mWindow, &hint);
}

// Limits of the window: the draw scales the editor takes at its layout size (its size and draw-scale
// limits, the same clamp as every resize), in pixels of the display. (No aspect: the editor's whole
// pixel sizes do not keep the layout's proportions exactly, and a window manager that enforced them
// would cut a row or a column off the editor.)
void IGraphicsX11::UpdateSizeHints()
{
  if (!WindowUsable() || !mTopLevel)
    return;
  const float smallest = ClampDrawScale(Width(), Height(), 0.f);
  const float largest = ClampDrawScale(Width(), Height(), std::numeric_limits<float>::max());
  const int sizes[4] = {ToPixels(Width(), smallest), ToPixels(Height(), smallest), ToPixels(Width(), largest),
                        ToPixels(Height(), largest)};
  if (std::equal(std::begin(sizes), std::end(sizes), std::begin(mHintSizes)))
    return;
  std::copy(std::begin(sizes), std::end(sizes), std::begin(mHintSizes));
  XSizeHints hints{};
  hints.flags = PMinSize | PMaxSize;
  hints.min_width = sizes[0];
  hints.min_height = sizes[1];
  hints.max_width = sizes[2];
  hints.max_height = sizes[3];
  XSetWMNormalHints(mDisplay, mWindow, &hints);
  XFlush(mDisplay);
}

void IGraphicsX11::OnSizeLimitsChanged() { UpdateSizeHints(); }

void IGraphicsX11::CloseWindow()
{
  mFrameTimer.reset();
  if (mBackBuffer != nullptr)
    cairo_surface_destroy(mBackBuffer);
  mBackBuffer = nullptr;
  // cairo keeps resources of its own on the connection until it closes: they are freed here, while
  // errors are still trapped.
  cairo_device_t* device =
      mWindowSurface != nullptr ? cairo_device_reference(cairo_surface_get_device(mWindowSurface)) : nullptr;
  if (mWindowSurface != nullptr)
    cairo_surface_destroy(mWindowSurface);
  mWindowSurface = nullptr;
  if (mDisplay == nullptr)
  {
    if (device != nullptr)
      cairo_device_destroy(device);
    return;
  }
  if (mBlankCursor != 0)
    XFreeCursor(mDisplay, mBlankCursor);
  for (unsigned long& cursor : mShapeCursors)
    if (cursor != 0)
      XFreeCursor(mDisplay, cursor);
  mBlankCursor = 0;
  mShapeCursors[0] = mShapeCursors[1] = mShapeCursors[2] = 0;
  CloseInputContext();
  XSync(mDisplay, False);
  CheckErrors();
  if (!mWindowGone)
    XDestroyWindow(mDisplay, mWindow);
  if (device != nullptr)
  {
    cairo_device_finish(device);
    cairo_device_destroy(device);
  }
  // Every error the connection will bring is read before it is closed and no longer watched.
  XSync(mDisplay, False);
  if (mTrapped)
    XErrorTrap::Release(mDisplay);
  mTrapped = false;
  XCloseDisplay(mDisplay);
  mDisplay = nullptr;
  mWindow = 0;
  mTopLevel = false;
  mHostTopLevel = 0;
  mFocusMayBeLost = false;
  mResizeSerial = 0;
  mConfigured = false;
  mAnsweredWidth = mAnsweredHeight = -1;
  std::fill(std::begin(mHintSizes), std::end(mHintSizes), 0);
}

void IGraphicsX11::ApplyCursor()
{
  if (!WindowUsable())
    return;
  XDefineCursor(mDisplay, mWindow, mCursorHidden ? mBlankCursor : mShapeCursors[static_cast<int>(mCursor)]);
  XFlush(mDisplay);
}

void IGraphicsX11::HideMouseCursor(bool hide, bool lock)
{
  if (hide == mCursorHidden)
    return;
  mCursorHidden = hide;
  mCursorLocked = hide && lock;
  mLockX = mLastX;
  mLockY = mLastY;
  ApplyCursor();
}

void IGraphicsX11::SetMouseCursor(ECursor cursor)
{
  mCursor = cursor;
  ApplyCursor();
}

void IGraphicsX11::OnWindowResized()
{
  if (mBackBuffer != nullptr)
    cairo_surface_destroy(mBackBuffer);
  mBackBuffer = nullptr;
  // While the window is being made (the display scale is read before it exists) there is nothing
  // to resize: the window is made at the new size.
  if (!WindowUsable() || mWindowSurface == nullptr)
    return;
  cairo_xlib_surface_set_size(mWindowSurface, WindowPixelWidth(), WindowPixelHeight());
  ResizeWindowToEditor();
  UpdateSizeHints(); // they are in pixels: the display scale may have changed
}

void IGraphicsX11::ResizeWindowToEditor()
{
  mConfigured = false; // a size reported before this request is stale
  mResizeSerial = NextRequest(mDisplay);
  XResizeWindow(mDisplay, mWindow, static_cast<unsigned>(WindowPixelWidth()),
                static_cast<unsigned>(WindowPixelHeight()));
  XFlush(mDisplay);
}

void IGraphicsX11::FollowWindowSize(int width, int height)
{
  if (Width() <= 0 || Height() <= 0 || (width == WindowPixelWidth() && height == WindowPixelHeight()) ||
      (width == mAnsweredWidth && height == mAnsweredHeight))
    return;
  mAnsweredWidth = width;
  mAnsweredHeight = height;
  const double pixelsPerPoint = static_cast<double>(GetScreenScale());
  const double fits = std::min(width / (Width() * pixelsPerPoint), height / (Height() * pixelsPerPoint));
  const float before = GetDrawScale();
  Resize(Width(), Height(), static_cast<float>(fits)); // a new scale resizes the window to the editor
  if (GetDrawScale() == before)
    ResizeWindowToEditor();
}

void IGraphicsX11::ProcessFrame()
{
  if (!WindowUsable())
    return;
  while (WindowUsable() && XPending(mDisplay) > 0)
  {
    XEvent event;
    XNextEvent(mDisplay, &event);
    // An event the input method takes (a step of a compose sequence) is its own.
    if (mInputContext != nullptr && XFilterEvent(&event, None) == True)
      continue;
    HandleEvent(event);
  }
  CheckErrors();
  if (!WindowUsable())
    return;
  if (mFocusMayBeLost)
  {
    mFocusMayBeLost = false;
    if (GetTextEntry() != nullptr && !KeyboardReachesWindow())
      OnFocusLost();
  }
  // Only the last size counts: the window may have been resized several times since the last frame.
  if (WindowUsable() && mConfigured)
  {
    mConfigured = false;
    FollowWindowSize(mConfiguredWidth, mConfiguredHeight);
  }
  if (WindowUsable() && (mExposed || IsDirty()))
    Paint();
}

void IGraphicsX11::CheckErrors()
{
  if (mErrors.mCount == 0 || mDisplay == nullptr)
    return;
  const XErrorTrap::Log errors = mErrors;
  mErrors = XErrorTrap::Log();
  // The server tells a window's destruction before the errors of the requests that came after it:
  // when those errors are read, the notice is already queued.
  XEvent destroyed;
  if (!mWindowGone && XCheckTypedWindowEvent(mDisplay, mWindow, DestroyNotify, &destroyed) == True)
    mWindowGone = true;
  if (mWindowGone)
    return;
  char text[128] = "";
  XGetErrorText(mDisplay, errors.mErrorCode, text, sizeof(text));
  char number[16];
  std::snprintf(number, sizeof(number), "%u", static_cast<unsigned>(errors.mRequestCode));
  char request[64] = "";
  XGetErrorDatabaseText(mDisplay, "XRequest", number, number, request, sizeof(request));
  char more[48] = "";
  if (errors.mCount > 1)
    std::snprintf(more, sizeof(more), " (and %d more)", errors.mCount - 1);
  std::fprintf(stderr, "igraphics: X error %s from request %s on resource 0x%lx%s; the editor goes on\n", text,
               request, errors.mResourceID, more);
}

bool IGraphicsX11::KeyboardReachesWindow() const
{
  Window focus = 0;
  int revert = 0;
  XGetInputFocus(mDisplay, &focus, &revert);
  if (focus == mWindow)
    return true;
  if (focus == None)
    return false;
  // The deepest window under the pointer: the window has no children of its own.
  Window pointer = RootWindow(mDisplay, DefaultScreen(mDisplay));
  for (int depth = 0; depth < kMaxTreeDepth; ++depth)
  {
    Window root = 0, child = 0;
    int rootX = 0, rootY = 0, x = 0, y = 0;
    unsigned int mask = 0;
    if (XQueryPointer(mDisplay, pointer, &root, &child, &rootX, &rootY, &x, &y, &mask) == False || child == None)
      break;
    pointer = child;
  }
  if (pointer != mWindow)
    return false;
  if (focus == PointerRoot)
    return true;
  Window window = mWindow;
  for (int depth = 0; depth < kMaxTreeDepth; ++depth)
  {
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(mDisplay, window, &root, &parent, &children, &count) == 0)
      return false;
    if (children != nullptr)
      XFree(children);
    if (parent == focus)
      return true;
    if (parent == root || parent == 0)
      return false;
    window = parent;
  }
  return false;
}

void IGraphicsX11::Paint()
{
  mExposed = false;
  if (mBackBuffer == nullptr)
    mBackBuffer = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, WindowPixelWidth(), WindowPixelHeight());
  cairo_t* back = cairo_create(mBackBuffer);
  Draw(back);
  cairo_destroy(back);

  cairo_t* cr = cairo_create(mWindowSurface);
  cairo_set_source_surface(cr, mBackBuffer, 0.0, 0.0);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_flush(mWindowSurface);
  XFlush(mDisplay);
}

void IGraphicsX11::HandleEvent(const XEvent& event)
{
  switch (event.type)
  {
  case Expose:
    mExposed = true;
    break;
  case ConfigureNotify:
    // Sizes reported before the last resize asked for are stale: that resize comes after them.
    if (mTopLevel && event.xconfigure.window == mWindow && event.xconfigure.serial >= mResizeSerial)
    {
      mConfigured = true;
      mConfiguredWidth = event.xconfigure.width;
      mConfiguredHeight = event.xconfigure.height;
      if (mConfiguredWidth == WindowPixelWidth() && mConfiguredHeight == WindowPixelHeight())
        mAnsweredWidth = mAnsweredHeight = -1; // the answer was taken: a later size is a new one
    }
    break;
  case ButtonPress:
  {
    const XButtonEvent& b = event.xbutton;
    mLastX = b.x;
    mLastY = b.y;
    const float x = ToLayout(b.x);
    const float y = ToLayout(b.y);
    if (b.button == Button4 || b.button == Button5)
    {
      OnMouseWheel(x, y, ModFromState(b.state, 0), b.button == Button4 ? 1.f : -1.f);
      break;
    }
    if (b.button != Button1 && b.button != Button3)
      break;
    const IMouseMod mod = ModFromState(b.state, b.button);
    const bool doubleClick = b.button == mLastPressButton && b.time - mLastPressTime <= kDoubleClickMs &&
                             std::abs(b.x - mLastPressX) <= kDoubleClickPixels &&
                             std::abs(b.y - mLastPressY) <= kDoubleClickPixels;
    if (doubleClick)
    {
      mLastPressButton = 0; // a third press starts again
      OnMouseDblClick(x, y, mod);
    }
    else
    {
      mLastPressButton = b.button;
      mLastPressTime = b.time;
      mLastPressX = b.x;
      mLastPressY = b.y;
      OnMouseDown(x, y, mod);
    }
    break;
  }
  case ButtonRelease:
  {
    const XButtonEvent& b = event.xbutton;
    if (b.button != Button1 && b.button != Button3)
      break;
    mLastX = b.x;
    mLastY = b.y;
    OnMouseUp(ToLayout(b.x), ToLayout(b.y), ModFromState(b.state, b.button));
    break;
  }
  case MotionNotify:
  {
    const XMotionEvent& m = event.xmotion;
    const bool dragging = (m.state & (Button1Mask | Button3Mask)) != 0;
    if (!dragging)
    {
      mLastX = m.x;
      mLastY = m.y;
      OnMouseOver(ToLayout(m.x), ToLayout(m.y), ModFromState(m.state, 0));
      break;
    }
    const int fromX = mCursorLocked ? mLockX : mLastX;
    const int fromY = mCursorLocked ? mLockY : mLastY;
    if (m.x == fromX && m.y == fromY)
      break; // our own warp back to the lock position
    const float dX = ToLayout(m.x - fromX);
    const float dY = ToLayout(m.y - fromY);
    if (mCursorLocked)
    {
      XWarpPointer(mDisplay, None, mWindow, 0, 0, 0, 0, mLockX, mLockY);
      OnMouseDrag(ToLayout(mLockX), ToLayout(mLockY), dX, dY, ModFromState(m.state, 0));
    }
    else
    {
      mLastX = m.x;
      mLastY = m.y;
      OnMouseDrag(ToLayout(m.x), ToLayout(m.y), dX, dY, ModFromState(m.state, 0));
    }
    break;
  }
  case LeaveNotify:
    if ((event.xcrossing.state & (Button1Mask | Button3Mask)) == 0)
      OnMouseOut();
    break;
  case KeyPress:
    HandleKeyPress(event);
    break;
  case FocusIn:
    if (mInputContext != nullptr && event.xfocus.window == mWindow)
      XSetICFocus(mInputContext);
    break;
  case FocusOut:
    HandleFocusOut(event);
    break;
  case DestroyNotify:
    if (event.xdestroywindow.window == mWindow)
      mWindowGone = true;
    break;
  case MappingNotify:
    XRefreshKeyboardMapping(const_cast<XMappingEvent*>(&event.xmapping));
    break;
  case ClientMessage:
    if (static_cast<unsigned long>(event.xclient.data.l[0]) == mDeleteAtom && mDeleteAtom != 0)
      mCloseRequested = true;
    break;
  default:
    break;
  }
}

void IGraphicsX11::HandleFocusOut(const XEvent& event)
{
  const XFocusChangeEvent& focus = event.xfocus;
  if (mInputContext != nullptr && focus.window == mWindow)
    XUnsetICFocus(mInputContext);
  // A grab takes the keys only for a while, and focus that moves into the window (or, on the host's
  // top-level, to a window within it) is not lost. Whether the keys still reach the window is asked
  // after the frame's events: the focus may have come back, and one that only followed the pointer
  // (the window's details alone cannot tell) may have left it.
  if (focus.mode == NotifyGrab || focus.mode == NotifyUngrab || focus.detail == NotifyInferior)
    return;
  mFocusMayBeLost = true;
}

void IGraphicsX11::HandleKeyPress(const XEvent& event)
{
  XKeyEvent key = event.xkey;
  std::string text(32, '\0');
  KeySym sym = NoSymbol;
  if (mInputContext != nullptr)
  {
    Status status = 0;
    int n = Xutf8LookupString(mInputContext, &key, text.data(), static_cast<int>(text.size()), &sym, &status);
    if (status == XBufferOverflow)
    {
      text.resize(static_cast<size_t>(n));
      n = Xutf8LookupString(mInputContext, &key, text.data(), n, &sym, &status);
    }
    if (status != XLookupKeySym && status != XLookupBoth)
      sym = NoSymbol;
    text.resize(status == XLookupChars || status == XLookupBoth ? static_cast<size_t>(std::max(n, 0)) : 0u);
  }
  else
  {
    const int n = XLookupString(&key, text.data(), static_cast<int>(text.size()), &sym, nullptr);
    text = KeysymText(sym, std::string_view(text.data(), static_cast<size_t>(std::max(n, 0))));
  }
  IKeyPress press;
  switch (sym)
  {
  case XK_Return:
  case XK_KP_Enter: press.VK = kVK_RETURN; break;
  case XK_Escape: press.VK = kVK_ESCAPE; break;
  case XK_BackSpace: press.VK = kVK_BACK; break;
  case XK_Delete:
  case XK_KP_Delete: press.VK = kVK_DELETE; break;
  case XK_Left:
  case XK_KP_Left: press.VK = kVK_LEFT; break;
  case XK_Right:
  case XK_KP_Right: press.VK = kVK_RIGHT; break;
  case XK_Home:
  case XK_KP_Home: press.VK = kVK_HOME; break;
  case XK_End:
  case XK_KP_End: press.VK = kVK_END; break;
  default:
    if (text.empty())
      return;
    press.utf8 = std::move(text);
    break;
  }
  press.S = (key.state & ShiftMask) != 0;
  OnKeyDown(press);
}

} // namespace iplug::igraphics

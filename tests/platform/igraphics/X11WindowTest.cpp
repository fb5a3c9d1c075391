// The X11 window variant under a private X server: synthetic events in, drawing out.
#include "platform/igraphics/GraphicsTestSupport.h"
#include "platform/igraphics/WindowManagerHints.h"
#include "platform/igraphics/XvfbServer.h"

#include "igraphics/IBSwitchControl.h"
#include "igraphics/IBitmapControl.h"
#include "igraphics/IGraphicsX11.h"
#include "iplug/IParam.h"

#include <gtest/gtest.h>
// After gtest: Xlib's macros (None, Bool) would break its templates.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <utility>

namespace
{
using namespace igtest;

// Records every mouse call it gets, with the modifier keys.
class MouseLog : public IControl
{
public:
  explicit MouseLog(const IRECT& r) : IControl(r) {}
  void Draw(IGraphics&) override {}
  void OnMouseDown(float, float, const IMouseMod& mod) override { mEvents.push_back(Tag("down", mod)); }
  void OnMouseUp(float, float, const IMouseMod& mod) override { mEvents.push_back(Tag("up", mod)); }
  void OnMouseDblClick(float, float, const IMouseMod& mod) override { mEvents.push_back(Tag("dbl", mod)); }
  void OnMouseWheel(float, float, const IMouseMod&, float d) override { mEvents.push_back(d > 0 ? "wheel+" : "wheel-"); }
  void OnMouseOver(float, float, const IMouseMod&) override { mEvents.push_back("over"); }
  void OnMouseOut() override { mEvents.push_back("out"); }

  std::vector<std::string> mEvents;

private:
  static std::string Tag(const char* what, const IMouseMod& mod)
  {
    return std::string(what) + (mod.L ? " L" : "") + (mod.R ? " R" : "") + (mod.A ? " Alt" : "") + (mod.S ? " Shift" : "");
  }
};

// Fills its rectangle with one colour.
class Fill : public IControl
{
public:
  Fill(const IRECT& r, const IColor& color) : IControl(r), mColor(color) {}
  void Draw(IGraphics& g) override { g.FillRect(mColor, mRECT); }

private:
  IColor mColor;
};

// Without an input method a key's text comes from its keysym, so that a Latin-1 or Unicode
// character arrives as UTF-8 (not as the Latin-1 byte XLookupString gives, or nothing).
TEST(X11KeysymText, LatinOneAndUnicodeKeysymsAndTheKeypadsAsciiText)
{
  const struct
  {
    unsigned long keysym;
    std::string lookedUp;
    std::string text;
  } cases[] = {
      {XK_a, "a", "a"},
      {XK_A, "A", "A"},
      {XK_comma, ",", ","},
      {XK_eacute, "\xE9", "\u00E9"},
      {XK_nobreakspace, "\xA0", "\u00A0"},
      {0x1002212, "", "\u2212"}, // MINUS SIGN
      {0x10020AC, "", "\u20AC"}, // EURO SIGN
      {0x101F600, "", "\U0001F600"},
      {XK_KP_Subtract, "-", "-"},
      {XK_KP_Decimal, ".", "."},
      {XK_KP_1, "1", "1"},
      {XK_Shift_L, "", ""},
      {XK_Cyrillic_a, "\xC1", ""}, // a legacy keysym looked up in another charset
  };
  for (const auto& c : cases)
    EXPECT_EQ(IGraphicsX11::KeysymText(c.keysym, c.lookedUp), c.text) << std::hex << c.keysym;
}

XvfbServer* gServer = nullptr;
std::string gSkipReason;

class X11Window : public ::testing::Test
{
protected:
  static void SetUpTestSuite()
  {
    gServer = new XvfbServer;
    if (!gServer->Start())
      gSkipReason = gServer->Error();
  }
  static void TearDownTestSuite()
  {
    delete gServer;
    gServer = nullptr;
  }

  void SetUp() override
  {
    if (!gSkipReason.empty())
      GTEST_SKIP() << gSkipReason;
    dlg.GetParam(0)->InitEnum("Switch", 0, 2, "", 0, "", {"Off", "On"});
    store.Add("Two.png", MakePng(20, 20, 2, false, [](int f, int, int) { return f == 0 ? COLOR_RED : COLOR_GREEN; }));
    dlg.mMakeGraphicsFunc = [this] {
      auto* g = new IGraphicsX11(dlg, 200, 100, 60, 1.f);
      g->SetResourceFinder(store.Finder());
      return g;
    };
    dlg.mLayoutFunc = [this](IGraphics* g) {
      g->AttachControl(new IBSwitchControl(10.f, 10.f, g->LoadBitmap("Two.png", 2), 0));
      log = new MouseLog(IRECT(100, 10, 150, 60));
      g->AttachControl(log);
      g->EnableMouseOver(true);
    };
    dlg.SetEditorWindowTitle("Test Editor");
    dlg.SetEditorWindowClass("test-editor", "TestEditor");
    ASSERT_NE(dlg.OpenWindow(nullptr), nullptr);
    window = static_cast<IGraphicsX11*>(dlg.GetUI());
    sender = XOpenDisplay(nullptr);
    ASSERT_NE(sender, nullptr);
  }

  void TearDown() override
  {
    if (sender != nullptr)
      XCloseDisplay(sender);
    dlg.CloseWindow();
  }

  // Delivers an event to the editor's window as if the server had.
  void Send(XEvent& e)
  {
    e.xany.display = sender;
    e.xany.window = window->GetWindow();
    XSendEvent(sender, window->GetWindow(), False, 0, &e);
    XFlush(sender);
  }

  void SendButton(int type, int x, int y, unsigned button, unsigned state, unsigned long time)
  {
    XEvent e{};
    e.xbutton.type = type;
    e.xbutton.time = time;
    e.xbutton.x = x;
    e.xbutton.y = y;
    e.xbutton.state = state;
    e.xbutton.button = button;
    e.xbutton.same_screen = True;
    Send(e);
  }

  void SendMotion(int x, int y, unsigned state)
  {
    XEvent e{};
    e.xmotion.type = MotionNotify;
    e.xmotion.x = x;
    e.xmotion.y = y;
    e.xmotion.state = state;
    e.xmotion.same_screen = True;
    Send(e);
  }

  void Click(int x, int y, unsigned state, unsigned long time)
  {
    SendButton(ButtonPress, x, y, Button1, state, time);
    SendButton(ButtonRelease, x, y, Button1, state | Button1Mask, time + 1);
  }

  // The window's size as the server has it.
  std::pair<int, int> ServerSize()
  {
    XSync(window->GetDisplay(), False);
    XWindowAttributes attributes{};
    XGetWindowAttributes(sender, window->GetWindow(), &attributes);
    return {attributes.width, attributes.height};
  }

  // The colour of a window pixel as drawn (0xRRGGBB).
  unsigned long PixelAt(int x, int y)
  {
    XImage* image = XGetImage(window->GetDisplay(), window->GetWindow(), x, y, 1, 1, AllPlanes, ZPixmap);
    if (image == nullptr)
      return 0xFFFFFFFFul;
    const unsigned long pixel = XGetPixel(image, 0, 0) & 0xFFFFFFu;
    XDestroyImage(image);
    return pixel;
  }

  // Runs frames until the condition holds or two seconds pass.
  template <typename F>
  bool RunUntil(F condition)
  {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (std::chrono::steady_clock::now() < end)
    {
      window->ProcessFrame();
      if (condition())
        return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  }

  TestDelegate dlg{1};
  ResourceStore store;
  IGraphicsX11* window = nullptr;
  MouseLog* log = nullptr;
  Display* sender = nullptr;
};

TEST_F(X11Window, AClickOnASwitchChangesItsParameterAndTheWindowShowsIt)
{
  ASSERT_TRUE(RunUntil([] { return true; }));
  Click(15, 15, 0, 1000);
  EXPECT_TRUE(RunUntil([this] { return dlg.GetParam(0)->Value() == 1.0; }));
  EXPECT_EQ(dlg.SendCount(0), 1);

  window->ProcessFrame();
  XImage* image = XGetImage(window->GetDisplay(), window->GetWindow(), 15, 15, 1, 1, AllPlanes, ZPixmap);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(XGetPixel(image, 0, 0) & 0xFFFFFFu, 0x00FF00u); // the switch's second frame, green
  XDestroyImage(image);
}

TEST_F(X11Window, ButtonsModifiersDoubleClicksWheelAndPointerTracking)
{
  SendMotion(120, 20, 0);
  Click(120, 20, Mod1Mask, 5000);
  Click(121, 21, 0, 5200); // within 400 ms and 4 pixels: a double-click
  Click(121, 21, 0, 5300); // a third press starts again
  SendButton(ButtonPress, 120, 20, Button3, ShiftMask, 9000);
  SendButton(ButtonRelease, 120, 20, Button3, ShiftMask | Button3Mask, 9001);
  SendButton(ButtonPress, 120, 20, Button4, 0, 9100);
  SendButton(ButtonPress, 120, 20, Button5, 0, 9200);
  SendMotion(190, 90, 0);
  const std::vector<std::string> expected{"over",    "down L Alt", "up L Alt", "dbl L",    "up L",   "down L", "up L",
                                          "down R Shift", "up R Shift", "wheel+", "wheel-", "out"};
  EXPECT_TRUE(RunUntil([&] { return log->mEvents.size() >= expected.size(); }));
  EXPECT_EQ(log->mEvents, expected);
}

TEST_F(X11Window, ATopLevelWindowCarriesTheEditorsTitle)
{
  char* name = nullptr;
  ASSERT_NE(XFetchName(sender, window->GetWindow(), &name), 0);
  EXPECT_STREQ(name, "Test Editor");
  XFree(name);

  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* utf8 = nullptr;
  ASSERT_EQ(XGetWindowProperty(sender, window->GetWindow(), XInternAtom(sender, "_NET_WM_NAME", False), 0, 64,
                               False, XInternAtom(sender, "UTF8_STRING", False), &type, &format, &count,
                               &after, &utf8),
            Success);
  ASSERT_NE(utf8, nullptr);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(utf8), count), "Test Editor");
  XFree(utf8);
}

TEST_F(X11Window, TheWindowFollowsTheDrawScale)
{
  window->Resize(200, 100, 1.5f);
  XSync(window->GetDisplay(), False);
  XWindowAttributes attributes{};
  XGetWindowAttributes(window->GetDisplay(), window->GetWindow(), &attributes);
  EXPECT_EQ(attributes.width, 300);
  EXPECT_EQ(attributes.height, 150);
  EXPECT_EQ(dlg.GetViewWidth(), 300);

  // A press in window pixels lands on the control at layout (10, 10) to (30, 30).
  Click(40, 40, 0, 20000);
  EXPECT_TRUE(RunUntil([this] { return dlg.GetParam(0)->Value() == 1.0; }));
}

// The window manager learns the window's class and its smallest and largest size: the editor's layout
// size at the draw scales its size and draw-scale limits allow, in pixels.
TEST_F(X11Window, ATopLevelWindowCarriesItsClassAndSizeLimitsAsHints)
{
  const WindowManagerHints named = ReadWindowManagerHints(sender, window->GetWindow());
  EXPECT_EQ(named.instanceName, "test-editor");
  EXPECT_EQ(named.className, "TestEditor");

  const struct
  {
    const char* limits;
    float minScale, maxScale;
    int minWidth, maxWidth, minHeight, maxHeight; // size limits in points; 0 and 0: none set
    int hinted[4];                                // smallest width, height, largest width, height
  } cases[] = {
      {"the default draw-scale limits", 0.1f, 10.f, 0, 0, 0, 0, {20, 10, 2000, 1000}},
      {"draw scales 0.5 to 2", 0.5f, 2.f, 0, 0, 0, 0, {100, 50, 400, 200}},
      {"draw scales 0.5 to 2 within 150 to 300 x 0 to 1000 points",
       0.5f,
       2.f,
       150,
       300,
       0,
       1000,
       {150, 75, 300, 150}},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.limits);
    if (c.maxWidth > 0)
      window->SetSizeConstraints(c.minWidth, c.maxWidth, c.minHeight, c.maxHeight);
    window->SetScaleConstraints(c.minScale, c.maxScale);
    XSync(window->GetDisplay(), False);
    const WindowManagerHints hints = ReadWindowManagerHints(sender, window->GetWindow());
    EXPECT_TRUE(hints.hasSizeLimits);
    EXPECT_EQ(hints.minWidth, c.hinted[0]);
    EXPECT_EQ(hints.minHeight, c.hinted[1]);
    EXPECT_EQ(hints.maxWidth, c.hinted[2]);
    EXPECT_EQ(hints.maxHeight, c.hinted[3]);
  }
}

// A resize from outside: the editor takes the largest draw scale that fits the new size within its
// limits, and the window becomes exactly the editor's size, drawn to its edges.
TEST_F(X11Window, AResizeFromOutsideScalesTheEditorToFitAndTheWindowToTheEditor)
{
  window->SetScaleConstraints(0.5f, 2.f);
  window->AttachControl(new Fill(IRECT(0, 0, 200, 100), COLOR_BLUE));
  const struct
  {
    int width, height; // asked from outside
    float scale;
    int windowWidth, windowHeight;
  } cases[] = {
      {300, 120, 1.2f, 240, 120}, // the height binds
      {500, 400, 2.f, 400, 200},  // the width would allow 2.5: the largest scale binds
      {60, 20, 0.5f, 100, 50},    // the smallest scale binds: the window grows back to the editor
      {200, 200, 1.f, 200, 100},  // the width binds
      {210, 100, 1.f, 200, 100},  // the same scale: the window returns to the editor's size
      {1000, 1000, 2.f, 400, 200},
      {900, 900, 2.f, 400, 200}, // still beyond the largest: the same scale, the same window
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    XResizeWindow(sender, window->GetWindow(), static_cast<unsigned>(c.width),
                  static_cast<unsigned>(c.height));
    XFlush(sender);
    // The editor follows at the next frames.
    EXPECT_TRUE(RunUntil(
        [&] {
          return window->GetDrawScale() == c.scale &&
                 ServerSize() == std::pair{c.windowWidth, c.windowHeight};
        }));
    for (int i = 0; i < 3; ++i)
    {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      window->ProcessFrame();
    }
    EXPECT_FLOAT_EQ(window->GetDrawScale(), c.scale);
    EXPECT_EQ(ServerSize(), (std::pair{c.windowWidth, c.windowHeight}));
    EXPECT_EQ(window->WindowPixelWidth(), c.windowWidth);
    EXPECT_EQ(window->WindowPixelHeight(), c.windowHeight);
    EXPECT_EQ(dlg.GetViewWidth(), c.windowWidth);
    // The editor's drawing reaches every corner of the window.
    for (const auto& [x, y] : {std::pair{0, 0},
                               {c.windowWidth - 1, 0},
                               {0, c.windowHeight - 1},
                               {c.windowWidth - 1, c.windowHeight - 1}})
      EXPECT_EQ(PixelAt(x, y), 0x0000FFu) << x << ", " << y;
  }
}

// The window reports each size the editor asked for: a report that arrives while the corner handle
// is dragged on is the editor's own, and does not take it back to an earlier size.
TEST_F(X11Window, TheWindowsReportOfAnEarlierSizeDoesNotUndoADrag)
{
  window->SetScaleConstraints(0.5f, 2.f);
  window->AttachCornerResizer(EUIResizerMode::Scale, false, COLOR_LIGHT_GRAY, COLOR_LIGHT_GRAY,
                              COLOR_LIGHT_GRAY, 17.f);
  SendButton(ButtonPress, 190, 90, Button1, 0, 30000);
  SendMotion(228, 108, Button1Mask); // 1.2 times the press's distance from the corner
  EXPECT_TRUE(RunUntil([this] { return window->GetDrawScale() == 1.2f; }));
  // The server has made the window 240 x 120 and reported it before the next step of the drag.
  XSync(window->GetDisplay(), False);
  SendMotion(285, 135, Button1Mask); // 1.5 times
  XSync(sender, False);
  window->ProcessFrame();
  EXPECT_FLOAT_EQ(window->GetDrawScale(), 1.5f);
  SendButton(ButtonRelease, 285, 135, Button1, Button1Mask, 30100);
  EXPECT_TRUE(RunUntil([this] { return ServerSize() == std::pair{300, 150}; }));
  for (int i = 0; i < 3; ++i)
  {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    window->ProcessFrame();
  }
  EXPECT_FLOAT_EQ(window->GetDrawScale(), 1.5f);
  EXPECT_EQ(ServerSize(), (std::pair{300, 150}));
}

// Another program destroys the window (as a host may destroy its own window before it closes the
// editor): the process goes on, nothing more is drawn into it, the window counts as closed, nothing is
// reported, and closing the editor afterwards is clean.
TEST_F(X11Window, AWindowDestroyedByAnotherProgramCountsAsClosed)
{
  ASSERT_TRUE(RunUntil([] { return true; }));
  testing::internal::CaptureStderr();
  XDestroyWindow(sender, window->GetWindow());
  XSync(sender, False);
  // Requests made before the editor learns of it fail on the server.
  window->SetMouseCursor(ECursor::HAND);
  XSync(window->GetDisplay(), False);
  window->SetAllControlsDirty();
  window->ProcessFrame();
  EXPECT_TRUE(RunUntil([this] { return window->CloseRequested(); }));
  window->SetAllControlsDirty();
  window->ProcessFrame();
  EXPECT_TRUE(window->IsDirty()); // not drawn
  dlg.CloseWindow();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

int gForeignErrors = 0;
int CountForeignError(Display*, XErrorEvent*)
{
  ++gForeignErrors;
  return 0;
}

// The error handler is the process's: errors on the editor's connection are its own (one line on
// stderr for an error not caused by a window that is gone), those on any other connection reach the
// handler installed before, which is put back when the editor closes.
TEST_F(X11Window, ErrorsOnOtherConnectionsReachThePreviousHandler)
{
  dlg.CloseWindow();
  const XErrorHandler original = XSetErrorHandler(CountForeignError);
  gForeignErrors = 0;
  ASSERT_NE(dlg.OpenWindow(nullptr), nullptr);
  window = static_cast<IGraphicsX11*>(dlg.GetUI());
  constexpr unsigned long kNoSuchWindow = 0x3FFFFFFFul;

  XMapWindow(sender, kNoSuchWindow);
  XSync(sender, False);
  EXPECT_EQ(gForeignErrors, 1);

  testing::internal::CaptureStderr();
  XMapWindow(window->GetDisplay(), kNoSuchWindow);
  XMapWindow(window->GetDisplay(), kNoSuchWindow);
  XSync(window->GetDisplay(), False);
  window->ProcessFrame();
  const std::string reported = testing::internal::GetCapturedStderr();
  EXPECT_EQ(gForeignErrors, 1);
  EXPECT_EQ(reported, "igraphics: X error BadWindow (invalid Window parameter) from request X_MapWindow on resource "
                      "0x3fffffff (and 1 more); the editor goes on\n");
  EXPECT_FALSE(window->CloseRequested());

  dlg.CloseWindow();
  EXPECT_EQ(XSetErrorHandler(original), CountForeignError);
}

// A parent window that is not there: no window opens, and the failure is told in one line.
TEST_F(X11Window, NoWindowOpensInAParentThatIsNotThere)
{
  dlg.CloseWindow();
  testing::internal::CaptureStderr();
  EXPECT_EQ(dlg.OpenWindow(reinterpret_cast<void*>(static_cast<uintptr_t>(0x3FFFFFFFul))), nullptr);
  const std::string reported = testing::internal::GetCapturedStderr();
  EXPECT_EQ(reported.rfind("igraphics: X error BadWindow (invalid Window parameter) from request X_CreateWindow", 0),
            0u)
      << reported;
  EXPECT_EQ(std::count(reported.begin(), reported.end(), '\n'), 1) << reported;
}

} // namespace

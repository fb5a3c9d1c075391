// The X11 window variant under a private X server: synthetic events in, drawing out.
#include "platform/igraphics/GraphicsTestSupport.h"
#include "platform/igraphics/XvfbServer.h"

#include "igraphics/IBSwitchControl.h"
#include "igraphics/IBitmapControl.h"
#include "igraphics/IGraphicsX11.h"
#include "iplug/IParam.h"

#include <gtest/gtest.h>
// After gtest: Xlib's macros (None, Bool) would break its templates.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <string>
#include <thread>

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

} // namespace

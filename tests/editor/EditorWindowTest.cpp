// The plug-in's real editor in an X11 window under a private X server, driven as a host drives it.
#include "EditorRig.h"
#include "platform/igraphics/WindowManagerHints.h"
#include "platform/igraphics/XvfbServer.h"

#include "igraphics/IGraphicsX11.h"
#include "igraphics/ITextEntry.h"
#include "iplug/IParam.h"
#include "iplug/Timer.h"

#include <gtest/gtest.h>
// After gtest: Xlib's macros (None, Bool) would break its templates.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <chrono>
#include <string>
#include <thread>
#include <utility>

namespace
{

// The plug-in with its editor open in a top-level window, and a second connection to the server
// that plays the desktop.
class EditorWindow : public ::testing::Test
{
protected:
  void SetUp() override
  {
    if (!server.Start())
      GTEST_SKIP() << server.Error();
    plug.reset(static_cast<Quendale*>(iplug::MakePlug(iplug::InstanceInfo{})));
    plug->InitialiseWithSampleRate(48000.0);
    ASSERT_NE(plug->OpenWindow(nullptr), nullptr);
    window = dynamic_cast<iplug::igraphics::IGraphicsX11*>(plug->GetUI());
    ASSERT_NE(window, nullptr);
    sender = XOpenDisplay(nullptr);
    ASSERT_NE(sender, nullptr);
  }

  void TearDown() override
  {
    if (sender != nullptr)
      XCloseDisplay(sender);
    if (plug)
      plug->CloseWindow();
  }

  // The host's user-interface loop: timers run, among them the view's frame timer, until the
  // condition holds or three seconds pass.
  template <typename F>
  void RunTimersUntil(F condition)
  {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (!condition() && std::chrono::steady_clock::now() < end)
    {
      iplug::Timer::RunDue(iplug::Timer::Clock::now());
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }

  // A left press and release at (x, y), window pixels.
  void SendButtons(int x, int y, unsigned long time)
  {
    for (int type : {ButtonPress, ButtonRelease})
    {
      XEvent e{};
      e.xbutton.type = type;
      e.xbutton.window = window->GetWindow();
      e.xbutton.x = x;
      e.xbutton.y = y;
      e.xbutton.button = Button1;
      e.xbutton.state = type == ButtonRelease ? Button1Mask : 0;
      e.xbutton.time = time + (type == ButtonRelease ? 1 : 0);
      e.xbutton.same_screen = True;
      XSendEvent(sender, window->GetWindow(), False, 0, &e);
    }
    XFlush(sender);
  }

  // Opens the value prompt of the control at (x, y) with a double-click; false when it did not open.
  bool OpenPrompt(int x, int y)
  {
    SendButtons(x, y, eventTime);
    SendButtons(x, y, eventTime + 100);
    eventTime += 10000;
    RunTimersUntil([this] { return window->GetTextEntry() != nullptr; });
    return window->GetTextEntry() != nullptr;
  }

  // A key press on the keyboard, as the server would deliver it to the focused window.
  void SendKey(unsigned keycode)
  {
    XEvent e{};
    e.xkey.type = KeyPress;
    e.xkey.window = window->GetWindow();
    e.xkey.root = DefaultRootWindow(sender);
    e.xkey.time = eventTime++;
    e.xkey.keycode = keycode;
    e.xkey.same_screen = True;
    XSendEvent(sender, window->GetWindow(), False, 0, &e);
    XFlush(sender);
  }

  void SendKeysym(unsigned long keysym) { SendKey(XKeysymToKeycode(sender, keysym)); }

  // Puts keysym on a key that has none, as a keyboard layout would; returns its keycode, 0 when
  // every key has a keysym.
  unsigned BindSpareKey(unsigned long keysym)
  {
    int first = 0, last = 0, perKey = 0;
    XDisplayKeycodes(sender, &first, &last);
    KeySym* map = XGetKeyboardMapping(sender, static_cast<KeyCode>(first), last - first + 1, &perKey);
    unsigned spare = 0;
    for (int k = last; k >= first && spare == 0; --k)
    {
      bool unused = true;
      for (int i = 0; i < perKey; ++i)
        unused = unused && map[(k - first) * perKey + i] == NoSymbol;
      if (unused)
        spare = static_cast<unsigned>(k);
    }
    XFree(map);
    if (spare != 0)
    {
      KeySym syms[] = {keysym};
      XChangeKeyboardMapping(sender, static_cast<int>(spare), 1, syms, 1);
      XSync(sender, False);
    }
    return spare;
  }

  igtest::XvfbServer server;
  unsigned long eventTime = 1000; // of the events sent, in milliseconds
  std::unique_ptr<Quendale> plug;
  iplug::igraphics::IGraphicsX11* window = nullptr;
  Display* sender = nullptr;
};

TEST_F(EditorWindow, AClickOnTheBypassSwitchReachesThePlugIn)
{
  EXPECT_EQ(window->WindowPixelWidth(), 520);
  EXPECT_EQ(window->WindowPixelHeight(), 300);
  EXPECT_EQ(window->NControls(), 25);

  SendButtons(438, 243, eventTime);

  RunTimersUntil([this] { return plug->GetParam(kBypass)->Value() == 1.0; });
  EXPECT_EQ(plug->GetParam(kBypass)->Value(), 1.0);
  EXPECT_EQ(window->GetControl(14)->GetValue(), 1.0);

  plug->CloseWindow();
  EXPECT_EQ(plug->GetUI(), nullptr);
}

// The window manager learns the window's class and the editor's smallest and largest sizes (draw
// scales 0.67 and 1.5); a resize from outside scales the editor to fit, and the window takes
// the editor's size, drawn to its corner handle.
TEST_F(EditorWindow, ClassSizeHintsAndAResizeFromOutside)
{
  XSync(window->GetDisplay(), False);
  const igtest::WindowManagerHints hints = igtest::ReadWindowManagerHints(sender, window->GetWindow());
  EXPECT_EQ(hints.instanceName, "quendale");
  EXPECT_EQ(hints.className, "Quendale");
  EXPECT_TRUE(hints.hasSizeLimits);
  EXPECT_EQ(std::pair(hints.minWidth, hints.minHeight), std::pair(348, 201));
  EXPECT_EQ(std::pair(hints.maxWidth, hints.maxHeight), std::pair(780, 450));

  const auto serverSize = [this]
  {
    XSync(window->GetDisplay(), False);
    XWindowAttributes attributes{};
    XGetWindowAttributes(sender, window->GetWindow(), &attributes);
    return std::pair(attributes.width, attributes.height);
  };
  const struct
  {
    int width, height;
    std::pair<int, int> window;
  } cases[] = {
      {700, 700, {700, 404}}, {2000, 2000, {780, 450}}, {100, 100, {348, 201}}, {520, 400, {520, 300}}};
  for (const auto& c : cases)
  {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    XResizeWindow(sender, window->GetWindow(), static_cast<unsigned>(c.width),
                  static_cast<unsigned>(c.height));
    XFlush(sender);
    RunTimersUntil([&] { return serverSize() == c.window; });
    for (int i = 0; i < 5; ++i) // the frames after it
    {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      iplug::Timer::RunDue(iplug::Timer::Clock::now());
    }
    EXPECT_EQ(serverSize(), c.window);
    EXPECT_EQ(std::pair(window->WindowPixelWidth(), window->WindowPixelHeight()), c.window);
    XImage* image = XGetImage(window->GetDisplay(), window->GetWindow(), c.window.first - 2,
                              c.window.second - 2, 1, 1, AllPlanes, ZPixmap);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(XGetPixel(image, 0, 0) & 0xFFFFFFu, 0xF0F0F0u); // the corner handle, in the bottom-right corner
    XDestroyImage(image);
  }
  EXPECT_NEAR(window->GetDrawScale(), 1.f, 1e-6f);
}

// Typed characters arrive as the keyboard gives them: "é" and the minus sign U+2212 (which reads as
// '-') are decoded, not taken as Latin-1 bytes or dropped.
TEST_F(EditorWindow, TypedCharactersAreDecoded)
{
  const unsigned minusSign = BindSpareKey(0x1002212);
  const unsigned eAcute = BindSpareKey(XK_eacute);
  ASSERT_NE(minusSign, 0u);
  ASSERT_NE(eAcute, 0u);

  ASSERT_TRUE(OpenPrompt(184, 150)); // "Ceiling"
  const std::string shown = window->GetTextEntry()->GetString();
  SendKey(eAcute);
  RunTimersUntil([&] { return window->GetTextEntry()->GetString() != shown; });
  EXPECT_EQ(window->GetTextEntry()->GetString(), "\u00E9");
  SendKeysym(XK_BackSpace);
  for (const unsigned key : {minusSign, static_cast<unsigned>(XKeysymToKeycode(sender, XK_3)),
                             static_cast<unsigned>(XKeysymToKeycode(sender, XK_comma)),
                             static_cast<unsigned>(XKeysymToKeycode(sender, XK_5))})
    SendKey(key);
  const std::string typed = "\u2212" + std::string("3,5");
  RunTimersUntil([&] { return window->GetTextEntry()->GetString() == typed; });
  EXPECT_EQ(window->GetTextEntry()->GetString(), typed);
  SendKeysym(XK_Return);
  RunTimersUntil([this] { return window->GetTextEntry() == nullptr; });
  EXPECT_EQ(window->GetTextEntry(), nullptr);
  EXPECT_NEAR(plug->GetParam(kCeiling)->Value(), -3.5, 1e-9);
}

// Losing the keyboard focus to another window confirms the prompt, as a press outside it does; a
// keyboard grab that takes the keys for a while does not.
TEST_F(EditorWindow, LosingTheKeyboardFocusConfirmsThePrompt)
{
  const Window other = XCreateSimpleWindow(sender, DefaultRootWindow(sender), 600, 0, 50, 50, 0, 0, 0);
  XMapWindow(sender, other);
  XSync(sender, False);
  XSetInputFocus(sender, window->GetWindow(), RevertToParent, CurrentTime);
  XSync(sender, False);

  ASSERT_TRUE(OpenPrompt(113, 150)); // "Gain"
  SendKeysym(XK_4);
  ASSERT_EQ(XGrabKeyboard(sender, other, False, GrabModeAsync, GrabModeAsync, CurrentTime), GrabSuccess);
  XUngrabKeyboard(sender, CurrentTime);
  XSync(sender, False);
  SendKeysym(XK_comma);
  SendKeysym(XK_5);
  RunTimersUntil(
      [this] { return window->GetTextEntry() == nullptr || window->GetTextEntry()->GetString() == "4,5"; });
  ASSERT_NE(window->GetTextEntry(), nullptr);
  EXPECT_EQ(window->GetTextEntry()->GetString(), "4,5");

  XSetInputFocus(sender, other, RevertToParent, CurrentTime);
  XSync(sender, False);
  RunTimersUntil([this] { return window->GetTextEntry() == nullptr; });
  EXPECT_EQ(window->GetTextEntry(), nullptr);
  EXPECT_NEAR(plug->GetParam(kGain)->Value(), 4.5, 1e-9);
  XDestroyWindow(sender, other);
}

// With NumLock off the keypad's navigation keys and its Enter act as their main-keyboard twins.
TEST_F(EditorWindow, TheKeypadsNavigationKeysActAsTheirTwins)
{
  const struct
  {
    const char* keyboard;
    unsigned long home, end, left, right, del, enter;
  } keyboards[] = {{"main keyboard", XK_Home, XK_End, XK_Left, XK_Right, XK_Delete, XK_Return},
                   {"keypad", XK_KP_Home, XK_KP_End, XK_KP_Left, XK_KP_Right, XK_KP_Delete, XK_KP_Enter}};
  for (const auto& k : keyboards)
  {
    SCOPED_TRACE(k.keyboard);
    plug->GetParam(kGain)->Set(0.0);
    ASSERT_TRUE(OpenPrompt(113, 150)); // "Gain"
    // "25", "125", "12" (the 5 deleted), "1.2"
    for (const unsigned long key : {static_cast<unsigned long>(XK_2), static_cast<unsigned long>(XK_5), k.home,
                                    static_cast<unsigned long>(XK_1), k.end, k.left, k.del, k.home, k.right,
                                    static_cast<unsigned long>(XK_period)})
    {
      ASSERT_NE(XKeysymToKeycode(sender, key), 0) << std::hex << key;
      SendKeysym(key);
    }
    RunTimersUntil([this] { return window->GetTextEntry()->GetString() == "1.2"; });
    EXPECT_EQ(window->GetTextEntry()->GetString(), "1.2");
    SendKeysym(k.enter);
    RunTimersUntil([this] { return window->GetTextEntry() == nullptr; });
    EXPECT_EQ(window->GetTextEntry(), nullptr);
    EXPECT_NEAR(plug->GetParam(kGain)->Value(), 1.2, 1e-9);
  }
}

// In a host's window (a top-level window of the test's, as a host embeds the view), losing the
// keyboard confirms the prompt whichever way the focus leaves: the editor's window, or the host's
// top-level while the keys reached the editor through the pointer, or while they went to the host.
// Focus that keeps the keys with the editor, and a keyboard grab, confirm nothing.
TEST_F(EditorWindow, InAHostsWindowLosingTheKeyboardConfirmsThePrompt)
{
  const Window root = DefaultRootWindow(sender);
  const Window host = XCreateSimpleWindow(sender, root, 0, 0, 600, 400, 0, 0, 0);
  const Window hostWidget = XCreateSimpleWindow(sender, host, 540, 0, 50, 50, 0, 0, 0);
  const Window otherApp = XCreateSimpleWindow(sender, root, 700, 0, 50, 50, 0, 0, 0);
  for (const Window w : {host, hostWidget, otherApp})
    XMapWindow(sender, w);
  XSync(sender, False);
  plug->CloseWindow();
  ASSERT_NE(plug->OpenWindow(reinterpret_cast<void*>(static_cast<uintptr_t>(host))), nullptr);
  window = dynamic_cast<iplug::igraphics::IGraphicsX11*>(plug->GetUI());
  ASSERT_NE(window, nullptr);
  const Window editor = window->GetWindow();

  enum Focus
  {
    kHost,
    kEditor,
    kHostWidget,
    kOtherApp,
    kGrab // another application grabs the keyboard and lets it go
  };
  const Window windows[] = {host, editor, hostWidget, otherApp};
  const struct
  {
    const char* what;
    Focus from;
    bool pointerInEditor;
    Focus to;
    bool confirms;
  } cases[] = {
      {"the host's window to another application, pointer in the editor", kHost, true, kOtherApp, true},
      {"the editor to another application", kEditor, true, kOtherApp, true},
      {"the editor to another application, pointer outside", kEditor, false, kOtherApp, true},
      {"the host's window to another application, pointer outside", kHost, false, kOtherApp, true},
      {"the host's window to a widget of the host, pointer in the editor", kHost, true, kHostWidget, true},
      {"the editor to the host's window, pointer outside", kEditor, false, kHost, true},
      {"the editor to the host's window, pointer in the editor", kEditor, true, kHost, false},
      {"the host's window to the editor", kHost, true, kEditor, false},
      {"a grab while the host's window has it, pointer in the editor", kHost, true, kGrab, false},
      {"a grab while the editor has it", kEditor, true, kGrab, false},
  };
  int typed = 0;
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.what);
    XWarpPointer(sender, None, root, 0, 0, 0, 0, c.pointerInEditor ? 100 : 560, c.pointerInEditor ? 100 : 350);
    XSetInputFocus(sender, windows[c.from], RevertToParent, CurrentTime);
    XSync(sender, False);
    typed = typed % 9 + 1;
    const std::string digit = std::to_string(typed);
    ASSERT_TRUE(OpenPrompt(113, 150)); // "Gain"
    SendKeysym(XK_0 + static_cast<unsigned long>(typed));
    RunTimersUntil([&] { return window->GetTextEntry()->GetString() == digit; });
    ASSERT_EQ(window->GetTextEntry()->GetString(), digit);

    if (c.to == kGrab)
    {
      ASSERT_EQ(XGrabKeyboard(sender, otherApp, False, GrabModeAsync, GrabModeAsync, CurrentTime), GrabSuccess);
      XUngrabKeyboard(sender, CurrentTime);
    }
    else
      XSetInputFocus(sender, windows[c.to], RevertToParent, CurrentTime);
    XSync(sender, False);
    if (c.confirms)
      RunTimersUntil([this] { return window->GetTextEntry() == nullptr; });
    else
    {
      const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
      RunTimersUntil([&] { return std::chrono::steady_clock::now() > end; });
    }
    EXPECT_EQ(window->GetTextEntry() == nullptr, c.confirms);
    EXPECT_EQ(plug->GetParam(kGain)->Value() == typed, c.confirms);
    window->CancelTextEntry();
    plug->GetParam(kGain)->Set(0.0);
  }
  plug->CloseWindow();
  XDestroyWindow(sender, host);
  XDestroyWindow(sender, otherApp);
}

} // namespace

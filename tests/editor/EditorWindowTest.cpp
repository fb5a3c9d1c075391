// The plug-in's real editor in an X11 window under a private X server, driven as a host drives it.
#include "EditorRig.h"
#include "platform/igraphics/XvfbServer.h"

#include "igraphics/IGraphicsX11.h"
#include "iplug/IParam.h"
#include "iplug/Timer.h"

#include <gtest/gtest.h>
// After gtest: Xlib's macros (None, Bool) would break its templates.
#include <X11/Xlib.h>

#include <chrono>
#include <thread>

namespace
{
TEST(EditorWindow, AClickOnTheBypassSwitchReachesThePlugIn)
{
  igtest::XvfbServer server;
  if (!server.Start())
    GTEST_SKIP() << server.Error();

  std::unique_ptr<Quendale> plug(static_cast<Quendale*>(iplug::MakePlug(iplug::InstanceInfo{})));
  plug->InitialiseWithSampleRate(48000.0);
  ASSERT_NE(plug->OpenWindow(nullptr), nullptr);
  auto* window = dynamic_cast<iplug::igraphics::IGraphicsX11*>(plug->GetUI());
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->WindowPixelWidth(), 520);
  EXPECT_EQ(window->WindowPixelHeight(), 300);
  EXPECT_EQ(window->NControls(), 25);

  Display* sender = XOpenDisplay(nullptr);
  ASSERT_NE(sender, nullptr);
  for (int type : {ButtonPress, ButtonRelease})
  {
    XEvent e{};
    e.xbutton.type = type;
    e.xbutton.window = window->GetWindow();
    e.xbutton.x = 438;
    e.xbutton.y = 243;
    e.xbutton.button = Button1;
    e.xbutton.state = type == ButtonRelease ? Button1Mask : 0;
    e.xbutton.time = 1000;
    e.xbutton.same_screen = True;
    XSendEvent(sender, window->GetWindow(), False, 0, &e);
  }
  XFlush(sender);

  // The host's user-interface loop: timers run, among them the view's frame timer.
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  while (plug->GetParam(kBypass)->Value() != 1.0 && std::chrono::steady_clock::now() < end)
  {
    iplug::Timer::RunDue(iplug::Timer::Clock::now());
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(plug->GetParam(kBypass)->Value(), 1.0);
  EXPECT_EQ(window->GetControl(14)->GetValue(), 1.0);

  XCloseDisplay(sender);
  plug->CloseWindow();
  EXPECT_EQ(plug->GetUI(), nullptr);
}
} // namespace

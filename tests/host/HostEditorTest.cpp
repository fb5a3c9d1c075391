// The editor commands end to end: pictures drawn without a window at each draw scale, the meters
// after an input, and the editor in a window under a private X server while a file plays.

#include "HostProgram.h"
#include "SoundFiles.h"
#include "platform/igraphics/WindowManagerHints.h"
#include "platform/igraphics/XvfbServer.h"

#include <sndfile.h>
#include <stb_image.h>

#include <gtest/gtest.h>
// After gtest: Xlib's macros (None, Bool) would break its templates.
#include <X11/Xlib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <utility>

namespace
{

// A decoded PNG: 4 bytes per pixel (red, green, blue, alpha).
struct Picture
{
  int mWidth = 0;
  int mHeight = 0;
  std::vector<unsigned char> mPixels;

  const unsigned char* At(int x, int y) const
  {
    return &mPixels[(static_cast<std::size_t>(y) * mWidth + x) * 4];
  }
};

bool ReadPicture(const std::string& path, Picture& picture)
{
  int channels = 0;
  unsigned char* data = stbi_load(path.c_str(), &picture.mWidth, &picture.mHeight, &channels, 4);
  if (data == nullptr)
    return false;
  picture.mPixels.assign(data, data + static_cast<std::size_t>(picture.mWidth) * picture.mHeight * 4);
  stbi_image_free(data);
  return true;
}

// The pictures need no X server: none is reachable while they are made.
RunResult RunHostWithoutDisplay(const std::vector<std::string>& arguments)
{
  unsetenv("DISPLAY");
  return RunHost(arguments);
}

TEST(HostEditor, PictureAtEachDrawScale)
{
  struct Case
  {
    const char* mScale;
    int mWidth;
    int mHeight;
    const char* mApplied; // the scale the plug-in drew at, as reported
  };
  const Case cases[] = {{"1", 520, 300, "1"},
                        {"1.5", 780, 450, "1.5"},
                        {"0.67", 348, 201, "0.67"},
                        {"0.669", 348, 201, "0.67"}};
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.mScale);
    const ScratchDir dir;
    const RunResult run =
        RunHostWithoutDisplay({"editor", "--screenshot", dir / "e.png", "--scale", c.mScale});
    ASSERT_EQ(run.mExitCode, 0) << run.mErr;
    EXPECT_EQ(WithoutFontNotice(run.mErr), "");
    EXPECT_EQ(run.mOut, dir / "e.png" + ": " + std::to_string(c.mWidth) + " x " + std::to_string(c.mHeight) +
                            " pixels, draw scale " + c.mApplied + "\n");
    Picture picture;
    ASSERT_TRUE(ReadPicture(dir / "e.png", picture));
    EXPECT_EQ(picture.mWidth, c.mWidth);
    EXPECT_EQ(picture.mHeight, c.mHeight);
    // The background covers the whole picture.
    for (const auto& [x, y] :
         {std::pair{0, 0}, {c.mWidth - 1, 0}, {c.mWidth / 2, c.mHeight / 2}, {0, c.mHeight - 1}})
      EXPECT_EQ(picture.At(x, y)[3], 255) << x << "," << y;
    EXPECT_EQ(dir.Files(), std::vector<std::string>{"e.png"});
  }
}

// After a loud input the meters and readouts show its reduction; nothing else in the editor changes.
TEST(HostEditor, MetersShowTheReductionOfTheInput)
{
  const ScratchDir dir;
  WriteSignal(dir / "loud.wav", ESignal::kLoud, 44100, 2, SF_FORMAT_PCM_16, 44100);
  const RunResult quiet =
      RunHostWithoutDisplay({"editor", "--screenshot", dir / "quiet.png", "--set", "Gain=10dB"});
  ASSERT_EQ(quiet.mExitCode, 0) << quiet.mErr;
  const RunResult loud = RunHostWithoutDisplay(
      {"editor", "--screenshot", dir / "loud.png", "--set", "Gain=10dB", "--input", dir / "loud.wav"});
  ASSERT_EQ(loud.mExitCode, 0) << loud.mErr;

  Picture before, after;
  ASSERT_TRUE(ReadPicture(dir / "quiet.png", before));
  ASSERT_TRUE(ReadPicture(dir / "loud.png", after));
  ASSERT_EQ(before.mWidth, 520);
  ASSERT_EQ(after.mWidth, 520);
  // The meter area: both meters of each channel (x 90 to 445) and the two readouts (x 15 to 85).
  constexpr int kMeterAreaBottom = 85;
  int changedMeters = 0, changedReadouts = 0, changedElsewhere = 0;
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < 520; ++x)
    {
      const bool changed = std::memcmp(before.At(x, y), after.At(x, y), 4) != 0;
      if (!changed)
        continue;
      if (y >= kMeterAreaBottom)
        ++changedElsewhere;
      else if (x >= 90 && x < 445)
        ++changedMeters;
      else if (x >= 15 && x < 85)
        ++changedReadouts;
    }
  EXPECT_GT(changedMeters, 2000); // two bars of 11 points, each at least 90 points long
  EXPECT_GT(changedReadouts, 50);
  EXPECT_EQ(changedElsewhere, 0);
}

TEST(HostEditor, RunWithoutADisplayIsAnError)
{
  const ScratchDir dir;
  WriteSignal(dir / "in.wav", ESignal::kLoud, 44100, 2, SF_FORMAT_PCM_16, 4410);
  const RunResult run = RunHostWithoutDisplay({"run", dir / "in.wav", "--output", dir / "out.wav"});
  EXPECT_EQ(run.mExitCode, 1);
  const std::vector<std::string> lines = Lines(run.mErr);
  ASSERT_EQ(lines.size(), 1u) << run.mErr;
  EXPECT_NE(lines[0].find("DISPLAY"), std::string::npos) << lines[0];
  EXPECT_EQ(dir.Files(), std::vector<std::string>{"in.wav"});
}

// The editor's top-level window on the display: a viewable child of the root window of the size in
// pixels, or 0.
Window FindWindow(Display* display, int width, int height)
{
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  Window found = 0;
  if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) == 0)
    return 0;
  for (unsigned int i = 0; i < count && found == 0; ++i)
  {
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display, children[i], &attributes) != 0 && attributes.map_state == IsViewable &&
        attributes.width == width && attributes.height == height)
      found = children[i];
  }
  if (children != nullptr)
    XFree(children);
  return found;
}

// Waits until the program shows the window (generously: a sanitizer build starts slowly); 0 when it
// ended or did not show it.
Window WaitForWindow(Display* display, ProgramRun& run, int width, int height)
{
  Window window = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (window == 0 && run.Running() && std::chrono::steady_clock::now() < deadline)
  {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    window = FindWindow(display, width, height);
  }
  return window;
}

// A text property of a window (WM_NAME, _NET_WM_NAME), or "" when it has none.
std::string TextProperty(Display* display, Window window, const char* property)
{
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, window, XInternAtom(display, property, False), 0, 256, False,
                         AnyPropertyType, &type, &format, &count, &after, &data) != Success ||
      data == nullptr)
    return "";
  std::string text(reinterpret_cast<char*>(data), format == 8 ? count : 0);
  XFree(data);
  return text;
}

using DisplayConnection = std::unique_ptr<Display, int (*)(Display*)>;

DisplayConnection Connect(const igtest::XvfbServer& server)
{
  return DisplayConnection(XOpenDisplay(server.Display().c_str()), XCloseDisplay);
}

void SendClick(Display* display, Window window, int x, int y)
{
  for (int type : {ButtonPress, ButtonRelease})
  {
    XEvent e{};
    e.xbutton.type = type;
    e.xbutton.window = window;
    e.xbutton.x = x;
    e.xbutton.y = y;
    e.xbutton.button = Button1;
    e.xbutton.state = type == ButtonRelease ? Button1Mask : 0;
    e.xbutton.time = 1000;
    e.xbutton.same_screen = True;
    XSendEvent(display, window, False, 0, &e);
  }
  XFlush(display);
}

// What a window manager sends when the user closes a window.
void SendClose(Display* display, Window window)
{
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = window;
  e.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  e.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, window, False, NoEventMask, &e);
  XFlush(display);
}

double Peak(const Sound& sound, std::int64_t from, std::int64_t to)
{
  double peak = 0.0;
  for (int c = 0; c < sound.mChannels; ++c)
    for (std::int64_t f = from; f < to; ++f)
      peak = std::max(peak, std::fabs(sound.At(c, f)));
  return peak;
}

// The editor opens in a window while the file plays; a click on the "Bypass" switch reaches the
// plug-in (the output turns from limited to the unprocessed input), and closing the window ends the
// program normally with the output written.
TEST(HostRun, TheWindowTakesAClickAndClosingItEndsTheProgram)
{
  igtest::XvfbServer server;
  if (!server.Start())
    GTEST_SKIP() << server.Error();
  const ScratchDir dir;
  constexpr int kRate = 44100;
  WriteSignal(dir / "in.wav", ESignal::kLoud, kRate, 2, SF_FORMAT_PCM_16, kRate); // one second, looped
  ProgramRun run(QUENDALE_HOST_PROGRAM,
                 {"run", dir / "in.wav", "--set", "Ceiling=-6dB", "--output", dir / "out.wav"});

  const DisplayConnection display = Connect(server);
  ASSERT_NE(display, nullptr);
  const Window window = WaitForWindow(display.get(), run, 520, 300);
  ASSERT_NE(window, 0u) << run.Wait(0).mErr;
  EXPECT_EQ(TextProperty(display.get(), window, "WM_NAME"), "Quendale");
  EXPECT_EQ(TextProperty(display.get(), window, "_NET_WM_NAME"), "Quendale");

  // The audio plays from before the window opens: well over a second is limited before the click.
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  SendClick(display.get(), window, 438, 243); // "Bypass"
  std::this_thread::sleep_for(std::chrono::milliseconds(1000));
  EXPECT_TRUE(run.Running());
  SendClose(display.get(), window);
  const RunResult result = run.Wait(30);
  ASSERT_EQ(result.mExitCode, 0) << result.mErr;
  EXPECT_EQ(WithoutFontNotice(result.mErr), "");
  EXPECT_NE(result.mOut.find("in.wav: played "), std::string::npos) << result.mOut;

  Sound out;
  ASSERT_TRUE(ReadSound(dir / "out.wav", out));
  ASSERT_GT(out.Frames(), 2 * kRate);
  const double ceiling = std::pow(10.0, -6.0 / 20.0) + 1.0 / 32768.0;
  // From after the plug-in's latency (a third of a second) to well before the click: limited.
  EXPECT_LE(Peak(out, 4 * kRate / 10, 9 * kRate / 10), ceiling);
  EXPECT_GT(Peak(out, 4 * kRate / 10, 9 * kRate / 10), 0.4);
  // The last third of a second, well after the click: the input as it is.
  EXPECT_GT(Peak(out, out.Frames() - kRate / 3, out.Frames()), 0.7);
  EXPECT_EQ(FindWindow(display.get(), 520, 300), 0u);
}

// Another program destroys the window (as `xdotool windowclose` does, or a host closing its own window
// first): the run ends as when the window is closed, with its output kept and the time played told.
TEST(HostRun, AWindowDestroyedByAnotherProgramEndsTheRunNormally)
{
  igtest::XvfbServer server;
  if (!server.Start())
    GTEST_SKIP() << server.Error();
  const ScratchDir dir;
  WriteSignal(dir / "in.wav", ESignal::kLoud, 44100, 2, SF_FORMAT_PCM_16, 4410);
  ProgramRun run(QUENDALE_HOST_PROGRAM, {"run", dir / "in.wav", "--output", dir / "out.wav"});
  const DisplayConnection display = Connect(server);
  ASSERT_NE(display, nullptr);
  const Window window = WaitForWindow(display.get(), run, 520, 300);
  ASSERT_NE(window, 0u) << run.Wait(0).mErr;
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  XDestroyWindow(display.get(), window);
  XFlush(display.get());
  const RunResult result = run.Wait(30);
  ASSERT_EQ(result.mExitCode, 0) << result.mErr;
  EXPECT_EQ(WithoutFontNotice(result.mErr), "");
  EXPECT_NE(result.mOut.find("in.wav: played "), std::string::npos) << result.mOut;
  Sound out;
  ASSERT_TRUE(ReadSound(dir / "out.wav", out));
  EXPECT_GT(out.Frames(), 4410);
  EXPECT_EQ(dir.Files(), (std::vector<std::string>{"in.wav", "out.wav"}));
}

// With the desktop's fonts at 192 dpi the window has two pixels per point, its size hints too; a
// resize from outside scales the editor to fit and the window to the editor; closing it still ends
// the program normally.
TEST(HostRun, AtDisplayScaleTwoTheWindowHasTwiceThePixels)
{
  igtest::XvfbServer server;
  if (!server.Start())
    GTEST_SKIP() << server.Error();
  const DisplayConnection display = Connect(server);
  ASSERT_NE(display, nullptr);
  const char resources[] = "Xft.dpi:\t192\n";
  XChangeProperty(display.get(), DefaultRootWindow(display.get()),
                  XInternAtom(display.get(), "RESOURCE_MANAGER", False),
                  XInternAtom(display.get(), "STRING", False), 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(resources), static_cast<int>(sizeof(resources) - 1));
  XSync(display.get(), False);

  const ScratchDir dir;
  WriteSignal(dir / "in.wav", ESignal::kLoud, 48000, 1, SF_FORMAT_FLOAT, 4800);
  ProgramRun run(QUENDALE_HOST_PROGRAM, {"run", dir / "in.wav"});
  const Window window = WaitForWindow(display.get(), run, 1040, 600);
  ASSERT_NE(window, 0u) << run.Wait(0).mErr;

  // The layout sets its limits just after the window appears: they reach the hints then.
  igtest::WindowManagerHints hints;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while ((hints = igtest::ReadWindowManagerHints(display.get(), window)).minWidth != 697 &&
         std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(hints.instanceName, "quendale");
  EXPECT_EQ(hints.className, "Quendale");
  EXPECT_TRUE(hints.hasSizeLimits);
  EXPECT_EQ(std::pair(hints.minWidth, hints.minHeight), std::pair(697, 402));  // draw scale 0.67
  EXPECT_EQ(std::pair(hints.maxWidth, hints.maxHeight), std::pair(1560, 900)); // 1.5

  // Draw scale 1200 / 1040 fits the width.
  XResizeWindow(display.get(), window, 1200, 1200);
  XFlush(display.get());
  EXPECT_EQ(WaitForWindow(display.get(), run, 1200, 692), window);
  SendClose(display.get(), window);
  const RunResult result = run.Wait(30);
  EXPECT_EQ(result.mExitCode, 0) << result.mErr;
  EXPECT_EQ(WithoutFontNotice(result.mErr), "");
}

} // namespace

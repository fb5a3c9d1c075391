// A host restores the state on a thread of its own while its user-interface thread opens, draws and
// closes the editor. The restore updates the parameters and the processing at once; the editor learns
// of the restored values only on the user-interface thread, at the next timer tick. Run also under
// AddressSanitizer and ThreadSanitizer: no editor object may be touched by the restoring thread.

#include "HostRig.h"

#include "core/QuendaleParams.h"
#include "igraphics/IGraphics.h"
#include "igraphics/ITextControl.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

namespace
{
using namespace iplug::igraphics;

constexpr int kRestores = 20000;
// The doubled-gain and doubled-ceiling texts in the editor's control list.
constexpr int kGainx2Text = 21;
constexpr int kCeilingx2Text = 22;

// Every switch, knob and text away from its default: the doubled texts shown, "HPF freq" disabled.
const std::vector<double> kStateA = {0.0, 100.0, -3.0, 4.0, 50.0, 1.0, 3.0,  0.0,
                                     0.0, 1.0,   0.0,  1.0, 1.0,  1.0, -12.0};

AAX_SViewContainer Offscreen()
{
  AAX_SViewContainer container;
  container.mType = AAX_eViewContainer_Type_Offscreen;
  return container;
}

bool Draw(GuiHandle& gui)
{
  AAX_SOffscreenImage image;
  std::vector<unsigned char> pixels(520 * 300 * 4);
  image.mPixels = pixels.data();
  image.mWidth = 520;
  image.mHeight = 300;
  image.mStride = 520 * 4;
  return gui->DrawOffscreen(&image) == AAX_SUCCESS;
}

// The open editor shows the parameters' current values: every bound control holds its parameter's
// normalised value, the doubled texts and the "HPF freq" enablement follow their switches.
void ExpectEditorShowsTheParameters(iplug::IPlugAAX& plug, const char* gainText, const char* ceilingText)
{
  IGraphics* ui = plug.GetUI();
  ASSERT_NE(ui, nullptr);
  for (int i = 0; i < plug.NParams(); ++i)
    ui->ForControlWithParam(i, [&](IControl& control, int valIdx) {
      EXPECT_NEAR(control.GetValue(valIdx), plug.GetParam(i)->GetNormalized(), 1e-12) << "parameter " << i;
    });
  const bool hpfIn = plug.GetParam(kHPFIn)->Value() != 0.0;
  ui->ForControlWithParam(kHPFFreq, [&](IControl& control, int) { EXPECT_EQ(control.IsDisabled(), !hpfIn); });
  const struct
  {
    int control;
    const char* text; // nullptr: hidden
  } texts[] = {{kGainx2Text, gainText}, {kCeilingx2Text, ceilingText}};
  for (const auto& t : texts)
  {
    auto* text = dynamic_cast<ITextControl*>(ui->GetControl(t.control));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->IsHidden(), t.text == nullptr) << t.control;
    if (t.text != nullptr)
    {
      EXPECT_STREQ(text->GetStr(), t.text);
    }
  }
}

// The host's restoring thread: kRestores restores alternating between two states, the last one
// kStateA, and going on (in pairs) until the user-interface side is done; the host takes the values
// the plug-in posts now and then.
std::thread RestoreStorm(HostRig& rig, const std::atomic<bool>& uiDone, std::atomic<int>& restores)
{
  return std::thread([&rig, &uiDone, &restores] {
    const std::vector<unsigned char> a = ChunkData(kStateA), b = ChunkData(DefaultValues());
    for (int i = 1; i <= kRestores || !uiDone.load() || i % 2 == 0; ++i)
    {
      if (rig.Restore(i % 2 == 0 ? a : b) != AAX_SUCCESS)
        ADD_FAILURE() << "restore " << i;
      restores.fetch_add(1);
      if (i % 256 == 0)
        rig.Controller().TakeRequests();
    }
  });
}

TEST(HostRestoreConcurrency, RestoreStormWhileTheEditorOpensAndCloses)
{
  HostRig rig;
  GuiHandle gui;
  ASSERT_EQ(gui->Initialize(&rig.Effect()), AAX_SUCCESS);
  std::atomic<bool> uiDone{false};
  std::atomic<int> restores{0};
  std::thread host = RestoreStorm(rig, uiDone, restores);

  const AAX_SViewContainer offscreen = Offscreen();
  int cycles = 0;
  for (; cycles < 4 || restores.load() < kRestores; ++cycles)
  {
    ASSERT_EQ(gui->CreateViewContainer(&offscreen), AAX_SUCCESS);
    TickTimers();
    EXPECT_TRUE(Draw(gui));
    EXPECT_EQ(gui->DeleteViewContainer(), AAX_SUCCESS);
    TickTimers(); // ticks go on with no editor
  }
  uiDone.store(true);
  host.join();

  EXPECT_EQ(rig.Changes(), restores.load()) << "one change counted per restore";
  EXPECT_EQ(rig.Values(), kStateA);
  ASSERT_EQ(gui->CreateViewContainer(&offscreen), AAX_SUCCESS);
  ExpectEditorShowsTheParameters(rig.Plug(), "(8.0 dB)", "(-6.0 dB)");
}

TEST(HostRestoreConcurrency, RestoreStormWhileTheEditorDraws)
{
  HostRig rig;
  GuiHandle gui;
  ASSERT_EQ(gui->Initialize(&rig.Effect()), AAX_SUCCESS);
  const AAX_SViewContainer offscreen = Offscreen();
  ASSERT_EQ(gui->CreateViewContainer(&offscreen), AAX_SUCCESS);
  std::atomic<bool> uiDone{false};
  std::atomic<int> restores{0};
  std::thread host = RestoreStorm(rig, uiDone, restores);

  for (int draws = 0; draws < 20 || restores.load() < kRestores; ++draws)
  {
    TickTimers();
    ASSERT_TRUE(Draw(gui));
  }
  uiDone.store(true);
  host.join();

  // The first tick after the last restore brings the editor up to date.
  EXPECT_EQ(rig.Values(), kStateA);
  TickTimers();
  ExpectEditorShowsTheParameters(rig.Plug(), "(8.0 dB)", "(-6.0 dB)");
  ASSERT_EQ(rig.Restore(ChunkData(DefaultValues())), AAX_SUCCESS);
  TickTimers();
  ExpectEditorShowsTheParameters(rig.Plug(), nullptr, nullptr);
}

} // namespace

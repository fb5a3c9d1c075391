// Opening and closing the editor through the delegate, and values handed to the editor side.
#include "platform/igraphics/GraphicsTestSupport.h"

#include "igraphics/IBKnobControl.h"
#include "iplug/IParam.h"

#include <gtest/gtest.h>

namespace
{
using namespace igtest;

// Tests how the delegate opens an editor through its factory callback, lays it out with its layout
// callback and closes it, and how values from the plug-in reach the editor side. The factory and
// layout callbacks count their own calls, so a test can tell whether a fresh context was built and
// laid out. The layout also records how many controls the context held beforehand. The knob
// pointer is reassigned at every layout, so tests read it only while an editor is open.
class EditorDelegate : public ::testing::Test
{
protected:
  void SetUp() override
  {
    dlg.GetParam(0)->InitDouble("Level", 5.0, 0.0, 10.0, 0.1, "dB");
    dlg.GetParam(1)->InitEnum("Switch", 1, 2, "", 0, "", {"Off", "On"});
    store.Add("Two.png", MakePng(10, 10, 2, false, [](int, int, int) { return COLOR_WHITE; }));
    // Each call builds a new headless 520 x 300 context at scale 1 and points it at the fixture's
    // pictures, so a reopen never reuses old controls.
    dlg.mMakeGraphicsFunc = [this] {
      ++made;
      auto* g = new IGraphicsHeadless(dlg, 520, 300, 60, 1.f);
      g->SetResourceFinder(store.Finder());
      return g;
    };
    dlg.mLayoutFunc = [this](IGraphics* g) {
      ++laidOut;
      // Read before attaching the knob: zero means the layout ran on an empty context.
      controlsAtLayout = g->NControls();
      knob = g->AttachControl(new IBKnobControl(IRECT(0, 0, 10, 10), g->LoadBitmap("Two.png", 2), 0));
      g->SetScaleConstraints(0.67f, 1.5f);
    };
  }

  TestDelegate dlg{2};
  ResourceStore store;
  int made = 0;
  int laidOut = 0;
  int controlsAtLayout = -1;
  IControl* knob = nullptr;
};

TEST_F(EditorDelegate, OpeningMakesAContextLaysItOutAndSendsEveryParameter)
{
  EXPECT_NE(dlg.OpenWindow(nullptr), nullptr);
  ASSERT_NE(dlg.GetUI(), nullptr);
  EXPECT_EQ(made, 1);
  EXPECT_EQ(laidOut, 1);
  EXPECT_EQ(controlsAtLayout, 0);
  // Level defaults to 5 in the range 0 to 10, so sending every parameter on open gives the knob
  // 0.5.
  EXPECT_DOUBLE_EQ(knob->GetValue(), 0.5);
  ASSERT_EQ(dlg.mUIChanges.size(), 2u);
  EXPECT_EQ(dlg.mUIChanges[0], std::make_pair(0, iplug::kDelegate));
  EXPECT_EQ(dlg.mUIChanges[1], std::make_pair(1, iplug::kDelegate));
  EXPECT_TRUE(dlg.mSent.empty()); // nothing goes back to the plug-in

  dlg.CloseWindow();
  EXPECT_EQ(dlg.GetUI(), nullptr);
  dlg.CloseWindow(); // nothing open: nothing happens
}

TEST_F(EditorDelegate, ReopeningStartsAFreshContextAtTheLastSizeAndDrawScale)
{
  dlg.OpenWindow(nullptr);
  dlg.GetUI()->Resize(520, 300, 1.3f);
  dlg.CloseWindow();
  dlg.OpenWindow(nullptr);
  EXPECT_EQ(made, 2);
  EXPECT_EQ(controlsAtLayout, 0);
  // The 1.3 set before closing carries over into the new context.
  EXPECT_FLOAT_EQ(dlg.GetUI()->GetDrawScale(), 1.3f);
  EXPECT_EQ(dlg.GetUI()->NControls(), 1);

  // Opening again while open closes the old editor first: one set of controls.
  dlg.OpenWindow(nullptr);
  EXPECT_EQ(dlg.GetUI()->NControls(), 1);
  EXPECT_FLOAT_EQ(dlg.GetUI()->GetDrawScale(), 1.3f);
  dlg.CloseWindow();
}

TEST_F(EditorDelegate, NoContextMeansNoEditor)
{
  dlg.mMakeGraphicsFunc = [] { return nullptr; };
  EXPECT_EQ(dlg.OpenWindow(nullptr), nullptr);
  EXPECT_EQ(dlg.GetUI(), nullptr);
  EXPECT_EQ(laidOut, 0);
}

TEST_F(EditorDelegate, ValuesFromThePlugInReachBoundControlsBeforeTheEditorSideHandler)
{
  dlg.OpenWindow(nullptr);
  dlg.mUIChanges.clear();
  // With false the value is a real one: 2.5 in the range 0 to 10 normalizes to 0.25.
  dlg.SendParameterValueFromDelegate(0, 2.5, false); // a real value
  EXPECT_DOUBLE_EQ(knob->GetValue(), 0.25);
  dlg.SendParameterValueFromDelegate(0, 0.75, true);
  EXPECT_DOUBLE_EQ(knob->GetValue(), 0.75);
  ASSERT_EQ(dlg.mUIChanges.size(), 2u);
  EXPECT_EQ(dlg.mUIChanges[1].second, iplug::kDelegate);
  dlg.CloseWindow();

  // Without an editor only the handler runs.
  dlg.SendParameterValueFromDelegate(0, 1.0, false);
  // The two changes sent before closing plus this one make three.
  EXPECT_EQ(dlg.mUIChanges.size(), 3u);
}

} // namespace

// Picture search by scale, the cache, file fallback and missing pictures.
#include "platform/igraphics/GraphicsTestSupport.h"

#include "igraphics/IBitmapControl.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

namespace
{
using namespace igtest;
using Names = std::vector<std::string>;

// For target 1 the 3x picture is tried before 2x; a target of 0 acts like 1, and a target of 4
// tries itself and then every lower scale from 3 down.
TEST(ResourceLocator, ScaleSearchOrder)
{
  const struct
  {
    int target;
    std::vector<int> order;
  } cases[] = {{1, {1, 3, 2}}, {2, {2, 3, 1}}, {3, {3, 2, 1}}, {4, {4, 3, 2, 1}}, {0, {1, 3, 2}}};
  for (const auto& c : cases)
    EXPECT_EQ(ResourceLocator::ScaleSearchOrder(c.target), c.order) << "target " << c.target;
}

// The scale suffix goes before the extension only when the last path part has one, so the dot in
// "art.v2" is left alone and TypeOf answers empty.
TEST(ResourceLocator, ScaledNamesAndTypes)
{
  EXPECT_EQ(ResourceLocator::ScaledName("Knob.png", 1), "Knob.png");
  EXPECT_EQ(ResourceLocator::ScaledName("Knob.png", 2), "Knob@2x.png");
  EXPECT_EQ(ResourceLocator::ScaledName("Knob.png", 3), "Knob@3x.png");
  EXPECT_EQ(ResourceLocator::ScaledName("art.v2/Knob", 2), "art.v2/Knob@2x");
  EXPECT_EQ(ResourceLocator::TypeOf("Knob.png"), "png");
  EXPECT_EQ(ResourceLocator::TypeOf("Poppins-Medium.ttf"), "ttf");
  EXPECT_EQ(ResourceLocator::TypeOf("art.v2/Knob"), "");
}

class BitmapLoading : public ::testing::Test
{
protected:
  // Each test gets a headless 520 by 300 editor at scale 1 whose resource lookups go through the
  // store, which records every name and type asked for.
  void SetUp() override { g.SetResourceFinder(store.Finder()); }

  TestDelegate dlg{1};
  IGraphicsHeadless g{dlg, 520, 300, 60, 1.f};
  ResourceStore store;
};

TEST_F(BitmapLoading, DisplayScaleOneFindsTheDoubleResolutionPictureThird)
{
  // Frames stack downwards: 100 frames of 138 pixels at scale 2 give a height of 6900 points and a
  // frame height of 69.
  store.Add("Knob@2x.png", MakePng(130, 138, 100, false, [](int f, int, int) { return IColor(255, f, 0, 0); }));
  const IBitmap b = g.LoadBitmap("Knob.png", 100, false, 0);
  ASSERT_TRUE(b.IsValid());
  EXPECT_EQ(store.Asked(), (Names{"Knob.png", "Knob@3x.png", "Knob@2x.png"}));
  EXPECT_EQ(store.AskedTypes(), (Names{"png", "png", "png"}));
  EXPECT_EQ(b.GetScale(), 2);
  EXPECT_EQ(b.W(), 65);
  EXPECT_EQ(b.H(), 6900);
  EXPECT_EQ(b.N(), 100);
  EXPECT_EQ(b.FW(), 65);
  EXPECT_EQ(b.FH(), 69);
  EXPECT_EQ(b.GetResourceName(), "Knob.png");
}

TEST_F(BitmapLoading, OddPixelWidthIsCutToWholePoints)
{
  store.Add("PeakResetBtn@2x.png", MakeFlatPng(875, 106, COLOR_WHITE));
  // 875 pixels at scale 2 is 437.5 points, and the width is cut to 437.
  const IBitmap b = g.LoadBitmap("PeakResetBtn.png", 1);
  EXPECT_EQ(b.W(), 437);
  EXPECT_EQ(b.H(), 53);
}

TEST_F(BitmapLoading, TheTargetScaleComesFirstAndTheCacheAnswersRepeats)
{
  store.Add("Pic@2x.png", MakeFlatPng(8, 8, COLOR_RED));
  store.Add("Pic@3x.png", MakeFlatPng(12, 12, COLOR_GREEN));
  // A screen scale of 2 makes 2 the target, so the 2x picture is found on the first ask.
  g.SetScreenScale(2.f);
  const IBitmap atTwo = g.LoadBitmap("Pic.png");
  EXPECT_EQ(store.Asked(), (Names{"Pic@2x.png"}));
  EXPECT_EQ(atTwo.GetScale(), 2);

  store.ClearAsked();
  // The same name and scale are answered from the cache without asking the store, and the same
  // underlying bitmap is returned.
  const IBitmap again = g.LoadBitmap("Pic.png");
  EXPECT_TRUE(store.Asked().empty());
  EXPECT_EQ(again.GetAPIBitmap(), atTwo.GetAPIBitmap());

  // An explicit target of 1 prefers the 3x picture to the 2x one.
  const IBitmap atOne = g.LoadBitmap("Pic.png", 1, false, 1);
  EXPECT_EQ(store.Asked(), (Names{"Pic.png", "Pic@3x.png"}));
  // 12 pixels at scale 3 give a width of 4 points.
  EXPECT_EQ(atOne.GetScale(), 3);
  EXPECT_EQ(atOne.W(), 4);
}

TEST_F(BitmapLoading, BytesThatAreNoPictureDoNotEndTheSearch)
{
  // Bytes that cannot be read as a picture under the first name let the search go on to the next
  // scale.
  store.Add("Pic.png", {'n', 'o', 't', ' ', 'p', 'n', 'g'});
  store.Add("Pic@2x.png", MakeFlatPng(8, 8, COLOR_RED));
  EXPECT_EQ(g.LoadBitmap("Pic.png").GetScale(), 2);
}

TEST_F(BitmapLoading, FallsBackToFilesOnDisk)
{
  const std::string dir = ::testing::TempDir();
  const std::vector<unsigned char> png = MakeFlatPng(6, 4, COLOR_BLUE);
  {
    std::ofstream out(dir + "/FilePic@2x.png", std::ios::binary);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  }
  // The store holds nothing, so the loader turns to the file path and uses the 2x file on disk: 6
  // by 4 pixels at scale 2 give 3 by 2.
  const IBitmap b = g.LoadBitmap((dir + "/FilePic.png").c_str());
  ASSERT_TRUE(b.IsValid());
  EXPECT_EQ(b.W(), 3);
  EXPECT_EQ(b.H(), 2);
  std::remove((dir + "/FilePic@2x.png").c_str());
}

TEST_F(BitmapLoading, AMissingPictureIsInvalidAndReportedOnce)
{
  ::testing::internal::CaptureStderr();
  const IBitmap b = g.LoadBitmap("Nowhere.png", 2);
  g.LoadBitmap("Nowhere.png", 2);
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_FALSE(b.IsValid());
  EXPECT_EQ(b.W(), 0);
  // Each load repeats the full three-scale search, so the failure is not cached, yet the error
  // text names the picture only once.
  EXPECT_EQ(store.Asked(), (Names{"Nowhere.png", "Nowhere@3x.png", "Nowhere@2x.png", "Nowhere.png", "Nowhere@3x.png",
                                  "Nowhere@2x.png"}));
  const auto first = err.find("Nowhere.png");
  ASSERT_NE(first, std::string::npos) << err;
  EXPECT_EQ(err.find("Nowhere.png", first + 1), std::string::npos) << err;

  // The background stands in with an empty picture of the editor's size.
  ::testing::internal::CaptureStderr();
  g.AttachBackground("Nowhere.png");
  ::testing::internal::GetCapturedStderr();
  ASSERT_EQ(g.NControls(), 1);
  EXPECT_EQ(g.GetControl(0)->GetRECT(), IRECT(0, 0, 520, 300));
}

TEST_F(BitmapLoading, ADisplayScaleChangeFetchesControlsPicturesAgain)
{
  store.Add("Pic.png", MakeFlatPng(4, 4, COLOR_GREEN));
  store.Add("Pic@2x.png", MakeFlatPng(8, 8, COLOR_RED));
  auto* control = new IBitmapControl(0.f, 0.f, g.LoadBitmap("Pic.png"));
  g.AttachControl(control);
  g.OpenWindow(nullptr);
  ASSERT_EQ(control->GetBitmap().GetScale(), 1);
  ASSERT_TRUE(g.Render());
  EXPECT_EQ(g.GetPixel(3, 3), COLOR_GREEN);

  // Changing the screen scale reloads the control's bitmap at 2x while its rectangle in points
  // stays the same.
  g.SetScreenScale(2.f);
  EXPECT_EQ(control->GetBitmap().GetScale(), 2);
  EXPECT_EQ(control->GetRECT(), IRECT(0, 0, 4, 4)); // the rectangle stays
  ASSERT_TRUE(g.Render());
  // 520 points at scale 2.
  EXPECT_EQ(g.ImageWidth(), 1040);
  EXPECT_EQ(g.GetPixel(7, 7), COLOR_RED); // drawn at its pixel size
  EXPECT_EQ(g.GetPixel(8, 8), COLOR_BLACK);
}

TEST_F(BitmapLoading, FontsThatCannotBeReadAreReportedAndRefused)
{
  // A font file that is found but cannot be read fails the same way as a missing one.
  store.Add("Broken.ttf", {1, 2, 3, 4});
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(g.LoadFont("Missing", "Missing.ttf"));
  EXPECT_FALSE(g.LoadFont("Broken", "Broken.ttf"));
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("Missing.ttf"), std::string::npos);
  EXPECT_NE(err.find("Broken.ttf"), std::string::npos);
  EXPECT_EQ(store.Asked().front(), "Missing.ttf"); // fonts are looked up under their own name only
  EXPECT_EQ(store.AskedTypes().front(), "ttf");
}

} // namespace

// The GUI object as a host drives it: views of both kinds and the answers to unusable calls.

#include "HostRig.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

TEST(HostGui, UnusableCallsAreAnsweredNotFollowed)
{
  HostRig rig;
  GuiHandle gui;
  AAX_SViewContainer offscreen;
  offscreen.mType = AAX_eViewContainer_Type_Offscreen;
  // An uninitialised GUI answers null-object instead of opening a view.
  EXPECT_EQ(gui->CreateViewContainer(&offscreen), AAX_ERROR_NULL_OBJECT); // not initialised
  // A null controller is refused and leaves the GUI uninitialised, so the next Initialize still
  // succeeds.
  EXPECT_EQ(gui->Initialize(nullptr), AAX_ERROR_NULL_OBJECT);
  ASSERT_EQ(gui->Initialize(&rig.Effect()), AAX_SUCCESS);

  EXPECT_EQ(gui->CreateViewContainer(nullptr), AAX_ERROR_NULL_OBJECT);
  AAX_SViewContainer unknown;
  // 99 matches no container type, so it is rejected as an invalid argument rather than a null
  // object.
  unknown.mType = static_cast<AAX_EViewContainer_Type>(99);
  EXPECT_EQ(gui->CreateViewContainer(&unknown), AAX_ERROR_INVALID_ARGUMENT);

  std::vector<unsigned char> pixels(520 * 300 * 4);
  // 520 × 300 pixels of 4 bytes each; the stride is one full row, 520 × 4 bytes.
  AAX_SOffscreenImage image{pixels.data(), 520, 300, 520 * 4};
  EXPECT_EQ(gui->DrawOffscreen(&image), AAX_ERROR_INVALID_ARGUMENT); // no offscreen view open
  EXPECT_EQ(gui->DrawOffscreen(nullptr), AAX_ERROR_NULL_OBJECT);
  // Preset to 1 so that the check below proves the call wrote 0.
  AAX_CBoolean closed = 1;
  EXPECT_EQ(gui->GetViewCloseRequested(&closed), AAX_SUCCESS);
  EXPECT_EQ(closed, 0);
  float scale = 0.f;
  EXPECT_EQ(gui->GetViewScale(nullptr), AAX_ERROR_NULL_OBJECT);
  EXPECT_EQ(gui->GetViewScale(&scale), AAX_SUCCESS);
  EXPECT_EQ(scale, 1.f); // no view open
}

TEST(HostGui, OffscreenViewDrawsTheEditorIntoTheHostsImage)
{
  HostRig rig;
  GuiHandle gui;
  ASSERT_EQ(gui->Initialize(&rig.Effect()), AAX_SUCCESS);
  AAX_SViewContainer offscreen;
  offscreen.mType = AAX_eViewContainer_Type_Offscreen;
  // Scale 1.5: the reported size 780 × 450 is 520 × 300 times this draw scale.
  offscreen.mDrawScale = 1.5f;
  ASSERT_EQ(gui->CreateViewContainer(&offscreen), AAX_SUCCESS);
  ASSERT_NE(rig.Plug().GetUI(), nullptr);

  float width = 0.0f, height = 0.0f, scale = 0.0f;
  ASSERT_EQ(gui->GetViewSize(&width, &height), AAX_SUCCESS);
  EXPECT_EQ(width, 780.0f);
  EXPECT_EQ(height, 450.0f);
  ASSERT_EQ(gui->GetViewScale(&scale), AAX_SUCCESS);
  EXPECT_EQ(scale, 1.5f);

  const int w = static_cast<int>(width), h = static_cast<int>(height);
  // Zero-filled, so an alpha of 255 appears only where the editor actually drew.
  std::vector<unsigned char> pixels(static_cast<size_t>(w * h * 4), 0);
  // The stride is one pixel (4 bytes) shorter than a row, so the draw must be refused.
  AAX_SOffscreenImage narrow{pixels.data(), w, h, w * 4 - 4};
  EXPECT_EQ(gui->DrawOffscreen(&narrow), AAX_ERROR_INVALID_ARGUMENT); // stride shorter than a row

  AAX_SOffscreenImage image{pixels.data(), w, h, w * 4};
  ASSERT_EQ(gui->DrawOffscreen(&image), AAX_SUCCESS);
  size_t opaque = 0;
  // Steps through the fourth byte of each 4-byte pixel and counts the fully opaque ones.
  for (size_t i = 3; i < pixels.size(); i += 4)
    opaque += pixels[i] == 255 ? 1 : 0;
  EXPECT_EQ(opaque, static_cast<size_t>(w * h)); // the background covers the whole board

  EXPECT_EQ(gui->DeleteViewContainer(), AAX_SUCCESS);
  // Deleting the view container releases the plug-in's UI, and drawing afterwards is refused.
  EXPECT_EQ(rig.Plug().GetUI(), nullptr);
  EXPECT_EQ(gui->DrawOffscreen(&image), AAX_ERROR_INVALID_ARGUMENT);
}

} // namespace
